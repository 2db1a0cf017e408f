#pragma once

#include <QString>

#include <optional>

namespace corvanta {

// The payment pad's text after one key: the till's entry rule, except that a third decimal is
// refused, since a payment is money in whole cents.
QString applyPaymentKey(const QString &typed, const QString &key);

// The longest amount text a payment field takes: far more than any shop's due, far less than
// what whole cents can hold exactly.
inline constexpr int kPaymentAmountMaxLength = 15;

// Whole cents, halves away from zero, as the amount is sent; none for an amount that is not a
// finite number or whose cents a double cannot hold exactly.
std::optional<qint64> centsOf(double amount);

// The amount cannot be taken against the due: its cents exceed the due's, or it has no cents.
bool exceedsDue(double amount, double due);

// The due as the pad writes it: "1500" for 1500.0, "12.5" for 12.5.
QString dueAsTyped(double due);

} // namespace corvanta
