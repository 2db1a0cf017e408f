/*
 * Rounds in whole thousandths, then scales back: 0.0625 becomes 62.5, 63, then 0.063.
 */
#include "domain/quantity.h"

#include <cmath>

namespace corvanta {

double roundQuantity(double quantity)
{
    return std::round(quantity * 1000) / 1000;
}

} // namespace corvanta
