/*
 * Checks that toMoney brings an amount to whole cents, comparing the doubles exactly.
 */
#include "core/shop/money.h"

#include <gtest/gtest.h>

using namespace corvanta;

TEST(Money, ToMoneyRoundsHalvesAwayFromZeroAfterScaling)
{
    const struct
    {
        double value;
        double want;
    } cases[] = {
        {0, 0},
        {12.344, 12.34},
        {12.345, 12.35},
        {-12.345, -12.35},
        {0.005, 0.01},
        {-0.005, -0.01},
        {0.004, 0},
        {-0.004, 0},
        {1.005, 1.0},
        {2.675, 2.68},
        {1750.25, 1750.25},
        {0.1 + 0.2, 0.3},
        {1e9 + 0.125, 1e9 + 0.13},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(toMoney(c.value), c.want);
    }
}
