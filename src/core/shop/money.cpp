/*
 * Rounds to two decimals, symmetrically around zero: -0.125 gives -0.13.
 */
#include "core/shop/money.h"

#include <cmath>

namespace corvanta {

double toMoney(double value)
{
    return std::round(value * 100) / 100;
}

} // namespace corvanta
