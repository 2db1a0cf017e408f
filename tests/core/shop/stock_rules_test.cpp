/*
 * Checks the stock status, the rounding of quantities by unit, the sign of adjustments and the
 * margin on cost.
 */
#include "core/shop/margin.h"
#include "core/shop/stock_rules.h"

#include <gtest/gtest.h>

#include <cmath>

namespace corvanta {
namespace {

// Fractions count: 3.5 against a threshold of 3 is ok, and -0.001 is already out. NaN compares
// false with every number and so ends up ok.
TEST(StockRules, StatusIsOutAtZeroAndBelowLowAtTheThresholdElseOk)
{
    const struct
    {
        double stock;
        qint64 threshold;
        StockStatus status;
    } cases[] = {
        {0, 5, StockStatus::out},  {-2, 5, StockStatus::out},     {3, 3, StockStatus::low},
        {3.5, 3, StockStatus::ok}, {0.5, 0, StockStatus::ok},     {2, -1, StockStatus::ok},
        {NAN, 5, StockStatus::ok}, {-0.001, 0, StockStatus::out},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.stock << " / " << c.threshold);
        EXPECT_EQ(stockStatusOf(c.stock, c.threshold), c.status);
    }
}

// Units match case-sensitively, so "KG" is counted whole like "pcs", with halves going away from
// zero: -2.5 gives -3. For kg, the float residue in 1.3 - 1 is cleaned to 0.3. A -0.4 that rounds
// to zero loses its minus sign.
TEST(StockRules, EveryDivisibleUnitKeepsItsDecimalsAndOthersCountWhole)
{
    const struct
    {
        const char *unit;
        double quantity;
        const char *text;
        double normalized;
    } cases[] = {
        {"kg", 2.5, "2.5", 2.5},       {"kg", 10, "10", 10},      {"kg", 1.0004, "1", 1},
        {"liter", 1.25, "1.25", 1.25}, {"g", 12.5, "12.5", 12.5}, {"pcs", 2.5, "3", 3},
        {"pcs", -2.5, "-3", -3},       {"box", 1.5, "2", 2},      {"KG", 2.5, "3", 3},
        {"kg", 1.3 - 1, "0.3", 0.3},   {"pcs", -0.4, "0", 0},     {"unknown", 0.6, "1", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.unit << " " << c.quantity);
        EXPECT_EQ(formatStock(QString::fromLatin1(c.unit), c.quantity),
                  QString::fromLatin1(c.text));
        EXPECT_EQ(normalizeStock(QString::fromLatin1(c.unit), c.quantity), c.normalized);
    }
}

// Cost comes first, then price: (100 - 80) / 80 is 25%, and 8 to 9 is 12.5%, rounded to 13. A cost
// of 0 would divide by zero, so marginOf answers 0.
TEST(StockRules, DamageAlwaysTakesAwayAndMarginIsTheRoundedMarkupOnCost)
{
    EXPECT_EQ(adjustmentDelta(QStringLiteral("DAMAGE"), 3), -3);
    EXPECT_EQ(adjustmentDelta(QStringLiteral("DAMAGE"), -3), -3);
    EXPECT_EQ(adjustmentDelta(QStringLiteral("CORRECTION"), -3), -3);
    EXPECT_EQ(marginOf(0, 50), 0);
    EXPECT_EQ(marginOf(80, 100), 25);
    EXPECT_EQ(marginOf(100, 80), -20);
    EXPECT_EQ(marginOf(3, 4), 33);
    EXPECT_EQ(marginOf(8, 9), 13);

    // Either amount being zero gives no margin at all, which is distinct from the zero margin of
    // equal cost and price.
    EXPECT_FALSE(computeMargin(0, 10));
    EXPECT_FALSE(computeMargin(10, 0));
    EXPECT_TRUE(computeMargin(10, 10)->isZero);
    const Margin loss = *computeMargin(3, 2);
    EXPECT_TRUE(loss.isLoss);
    // computeMargin keeps the fraction that marginOf rounds off.
    EXPECT_NEAR(loss.percent, -33.333, 0.001);
    EXPECT_DOUBLE_EQ(computeMargin(80, 100)->percent, 25);
}

} // namespace
} // namespace corvanta
