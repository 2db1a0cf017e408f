#include "features/pos/utils/cart_entry.h"

#include "core/shop/money_format.h"
#include "domain/user_info.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace corvanta {

double discountFromText(const QString &text, DiscountMode mode, double subtotal)
{
    bool ok = false;
    const double number = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 0)
        return 0;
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

std::optional<int> readDiscountLimit(const JsonObject &answer)
{
    const JsonValue limit = answer.value(QStringLiteral("myLimitPercent"));
    if (!(limit.isInteger() || limit.isDouble()) || !std::isfinite(limit.toDouble()))
        return std::nullopt;
    return int(std::clamp(std::round(limit.toDouble()), 0.0, 100.0));
}

QString leadingQuantity(const QString &text)
{
    static const QRegularExpression valid(QStringLiteral("^\\d*\\.?\\d{0,3}"));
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
