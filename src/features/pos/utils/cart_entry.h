#pragma once

#include <QString>

#include <optional>

namespace corvanta {

struct UserInfo;

enum class DiscountMode { flat, percent };

// The cart discount that typed text asks for: an amount, or a share of the subtotal; no number or
// a negative one is no discount. The cart clamps the result to its subtotal.
double discountFromText(const QString &text, DiscountMode mode, double subtotal);

// What a discount field shows for an amount in flat mode: nothing for no discount.
QString flatDiscountText(double discount);

// The discount limit in percent before the user's own is known: owners and admins have none (100),
// everyone else the cashier's default.
int roleDiscountLimit(const std::optional<UserInfo> &user);
inline constexpr int kCashierDiscountLimit = 10;

// The item count that the question before closing a cart names: a whole count without decimals
// (3), any other with exactly two (2.50).
QString closeCartCount(double count);

// The leading part of a typed quantity that can stand: digits, one point, three decimals, and a
// minus sign in front that makes it no quantity at all.
QString leadingQuantity(const QString &text);

// A typed quantity that can be committed: a number above 0, to three decimals.
std::optional<double> typedQuantity(const QString &text);

} // namespace corvanta
