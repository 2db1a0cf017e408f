/*
 * Classifies, rounds and prints stock amounts, with the unit deciding between fractional and whole
 * quantities. formatStock prints what normalizeStock returns, so the text and the rounded value
 * agree.
 */
#include "core/shop/stock_rules.h"

#include "core/shop/units.h"
#include "domain/quantity.h"

#include <cmath>

namespace corvanta {

StockStatus stockStatusOf(double stock, qint64 lowStockThreshold)
{
    if (std::isnan(stock))
        return StockStatus::ok;
    if (stock <= 0)
        return StockStatus::out;
    return stock <= double(lowStockThreshold) ? StockStatus::low : StockStatus::ok;
}

StockStatus stockStatusOf(const Product &product)
{
    return stockStatusOf(product.stock, product.lowStockThreshold);
}

bool keepsFractionalStock(const QString &unit)
{
    return isDivisibleUnit(unit);
}

double normalizeStock(const QString &unit, double quantity)
{
    return keepsFractionalStock(unit) ? roundQuantity(quantity) : std::round(quantity);
}

QString formatStock(const QString &unit, double quantity)
{
    const double shown = normalizeStock(unit, quantity);
    // Rounding -0.4 to a whole number gives negative zero, which would print as "-0"; the test
    // swaps in a plain 0.
    QString text =
        QString::number(shown == 0 ? 0.0 : shown, 'f', keepsFractionalStock(unit) ? 3 : 0);
    // Without a decimal point the zeros are significant: "100" must stay, while "2.500" becomes
    // "2.5".
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

double adjustmentDelta(const QString &type, double amount)
{
    // The sign entered for damage is ignored: 3 and -3 both give -3.
    return type == QLatin1String("DAMAGE") ? -std::abs(amount) : amount;
}

int marginOf(double costPrice, double sellingPrice)
{
    if (costPrice <= 0)
        return 0;
    // Cost 80 and price 100 give 25.
    return int(std::round((sellingPrice - costPrice) / costPrice * 100));
}

} // namespace corvanta
