#pragma once

#include "domain/product.h"

#include <QString>

namespace corvanta {

enum class StockStatus { ok, low, out };

// The stock rules shared by the product list, the inventory and the stock adjustment of the
// catalogue and the till.

// Out at 0 or below (negative stock included), low at or under the threshold, else ok. The one
// rule behind every stock colour, filter, tab and count.
StockStatus stockStatusOf(double stock, qint64 lowStockThreshold);
StockStatus stockStatusOf(const Product &product);

// Stock in a divisible unit of the units table (kg, g, liter, ml, metre, ...) keeps up to three
// decimals; every other unit is counted whole.
bool keepsFractionalStock(const QString &unit);
// The stock as written in lists: up to three decimals without trailing zeros for divisible
// units, the nearest whole number (halves away from zero) otherwise. No unit name.
QString formatStock(const QString &unit, double quantity);
// The stock rounded as its unit keeps it.
double normalizeStock(const QString &unit, double quantity);
// The signed change of an adjustment: damage always takes stock away.
double adjustmentDelta(const QString &type, double amount);
// The markup on cost in whole percent; 0 without a cost.
int marginOf(double costPrice, double sellingPrice);

} // namespace corvanta
