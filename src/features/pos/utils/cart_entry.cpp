/*
 * Turns text typed at the till into discounts and quantities, and amounts back into text. Input
 * that cannot be used ends as 0 or as no value, so callers get no error to handle.
 */
#include "features/pos/utils/cart_entry.h"

#include "core/shop/money_format.h"
#include "domain/user_info.h"

#include <QRegularExpression>

#include <cmath>

namespace corvanta {

double discountFromText(const QString &text, DiscountMode mode, double subtotal)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 0)
        return 0;
    // In percent mode, "10" on a subtotal of 50 gives 5.
    return mode == DiscountMode::flat ? number : number / 100 * subtotal;
}

QString flatDiscountText(double discount)
{
    return discount > 0 ? CurrencyFormatter::toCurrency(discount) : QString();
}

int roleDiscountLimit(const std::optional<UserInfo> &user)
{
    return user && user->hasAnyRole({Role::owner, Role::admin}) ? 100 : kCashierDiscountLimit;
}

QString closeCartCount(double count)
{
    return count == std::trunc(count) ? QString::number(count, 'f', 0)
                                      : QString::number(count, 'f', 2);
}

QString leadingQuantity(const QString &text)
{
    // A leading minus stays, so that "-3" reads as no quantity instead of becoming 3.
    static const QRegularExpression valid(QStringLiteral("^-?\\d*\\.?\\d{0,3}"));
    // Every part of the pattern is optional, so it matches any text, if need be with nothing:
    // "abc" gives an empty string. Extra decimals are cut, not rounded: "2.3456" becomes "2.345".
    return valid.match(text).captured(0);
}

std::optional<double> typedQuantity(const QString &text)
{
    bool ok = false;
    const double number = leadingQuantity(text).toDouble(&ok);
    if (!ok || !(number > 0))
        return std::nullopt;
    const double rounded = std::round(number * 1000) / 1000;
    return rounded > 0 ? std::optional<double>(rounded) : std::nullopt;
}

} // namespace corvanta
