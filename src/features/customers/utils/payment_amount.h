#pragma once

#include <QString>

namespace corvanta {

// The payment pad's text after one key: the till's entry rule, except that a third decimal is
// refused, since a payment is money in whole cents.
QString applyPaymentKey(const QString &typed, const QString &key);

// Whole cents, halves away from zero.
qint64 centsOf(double amount);

// The amount cannot be taken against the due: its cents exceed the due's.
bool exceedsDue(double amount, double due);

// The due as the pad writes it: "1500" for 1500.0, "12.5" for 12.5.
QString dueAsTyped(double due);

} // namespace corvanta
