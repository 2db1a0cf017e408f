#pragma once

#include "core/network/api_exception.h"

#include <QNetworkReply>

namespace corvanta {

// What a transfer that got no answer failed of, read from the reply's error code alone: its text
// is Qt's wording in the user's language and says nothing a program can rely on.
ApiErrorKind transportFailureKind(QNetworkReply::NetworkError error);

// Whether the failure is the network's (the server was not reached, or went silent) rather than
// the server's answer or the request's own fault: a failure for which any copy of the answer,
// however old, is better than none.
bool isNetworkFailure(const ApiException &failure);

} // namespace corvanta
