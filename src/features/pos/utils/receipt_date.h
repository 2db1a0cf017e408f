#pragma once

#include "domain/instant.h"

#include <QString>

namespace corvanta {

// The date line of a printed receipt: the language's short numeric date, then hours, minutes and
// seconds on the clock the language uses. `shopTime` is a shop wall-clock value, written as it
// stands.
QString formatReceiptDate(const QString &language, Instant shopTime);

} // namespace corvanta
