#pragma once

#include <optional>

namespace corvanta {

// The profit of one unit and the markup on cost, of a cost and a selling price.
struct Margin
{
    double profit = 0;
    // Profit over cost, times 100.
    double percent = 0;
    bool isLoss = false;
    bool isZero = false;
};

// None unless both prices are above 0.
std::optional<Margin> computeMargin(double costPrice, double sellingPrice);

} // namespace corvanta
