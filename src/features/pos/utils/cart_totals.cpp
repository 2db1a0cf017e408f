/*
 * Reduces cart lines to the price, quantity and tax rate that the shared tax computation takes, so
 * that the total alone and the full breakdown come from one calculation.
 */
#include "features/pos/utils/cart_totals.h"

#include "domain/quantity.h"

namespace corvanta {

SaleTaxResult cartTotals(const QList<CartItem> &lines, TaxMode mode, double discount)
{
    QList<TaxLineInput> inputs;
    inputs.reserve(lines.size());
    for (const CartItem &line : lines)
        inputs.append({line.unitPrice, line.quantity, line.taxRate});
    return computeSaleTax(inputs, mode, discount);
}

double cartTotal(const QList<CartItem> &lines, TaxMode mode, double discount)
{
    return cartTotals(lines, mode, discount).total;
}

double cartItemCount(const QList<CartItem> &lines)
{
    double count = 0;
    // Adding 0.1 and 0.2 as doubles gives slightly more than 0.3, which is why the sum is rounded
    // once at the end.
    for (const CartItem &line : lines)
        count += line.quantity;
    // Quantities have 3 decimals; their binary sum may not.
    return roundQuantity(count);
}

} // namespace corvanta
