/*
 * Turns typed text into numbers and rounds them before amounts are multiplied or compared.
 */
#include "features/purchases/utils/purchase_amounts.h"

#include "core/shop/money.h"

#include <cmath>

namespace corvanta {

double parseDecimal(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

double toQuantity(double value)
{
    return std::round(value * 1000.0) / 1000.0;
}

double purchaseLineTotal(double quantity, double unitCost)
{
    return toMoney(toQuantity(quantity) * unitCost);
}

QString paymentStatusFor(double total, double paid)
{
    const double owed = toMoney(total);
    const double given = toMoney(paid);
    // Tested first, so a total of 0 with nothing paid is UNPAID, not PAID.
    if (given <= 0)
        return QStringLiteral("UNPAID");
    if (given >= owed)
        return QStringLiteral("PAID");
    return QStringLiteral("PARTIAL");
}

} // namespace corvanta
