#pragma once

#include "domain/instant.h"

#include <QString>

namespace corvanta {

// A stock-purchase payment can be undone only on the shop day on which it was made: its timestamp
// text must read and fall on the same shop date as the shop's wall clock now (localNow).
bool canUndoPayment(const QString &paymentDate, Instant shopNow);

} // namespace corvanta
