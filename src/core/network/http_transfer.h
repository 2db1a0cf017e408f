#pragma once

#include "core/network/api_response.h"
#include "core/network/cancel_token.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

namespace corvanta {

struct TransferTimeouts
{
    // Longest wait for the connection, and for each step of writing the request.
    std::chrono::milliseconds connect{10000};
    // Longest silence of the server once the request is written.
    std::chrono::milliseconds receive{10000};
};

// One round trip: sends the request and reads the whole answer. An answer with a status from 200
// to 299 is returned; any other status, a transport failure, a time-out and a cancel throw
// ApiException; a success whose JSON body cannot be decoded throws MalformedResponseException.
QCoro::Task<ApiResponse> transfer(QNetworkAccessManager *manager, QNetworkRequest request,
                                  QByteArray verb, QByteArray body, TransferTimeouts timeouts,
                                  std::optional<CancelToken> cancel);

} // namespace corvanta
