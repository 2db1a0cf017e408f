/*
 * Computes profit and markup; the guard against prices of 0 or less also keeps the division
 * defined.
 */
#include "core/shop/margin.h"

namespace corvanta {

std::optional<Margin> computeMargin(double costPrice, double sellingPrice)
{
    if (costPrice <= 0 || sellingPrice <= 0)
        return std::nullopt;
    const double profit = sellingPrice - costPrice;
    // Cost 80 and price 100 give profit 20 and 25 percent.
    return Margin{profit, profit / costPrice * 100, profit < 0, profit == 0};
}

} // namespace corvanta
