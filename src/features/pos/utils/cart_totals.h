#pragma once

#include "core/shop/sale_tax.h"
#include "domain/cart_item.h"

#include <QList>

namespace corvanta {

// A cart's money: its lines' tax, total and breakdown by rate under the tax mode, the goods value
// and the discount as it is applied (within the goods, whole cents).
SaleTaxResult cartTotals(const QList<CartItem> &lines, TaxMode mode, double discount);
double cartTotal(const QList<CartItem> &lines, TaxMode mode, double discount);
// The sum of the lines' quantities.
double cartItemCount(const QList<CartItem> &lines);

} // namespace corvanta
