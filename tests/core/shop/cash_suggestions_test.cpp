/*
 * Tests which cash amounts are suggested for a total, and the note lists per country behind them.
 */
#include "core/shop/cash_suggestions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace corvanta;

TEST(CashSuggestions, ExactTotalAndTheAmountsNotesReach)
{
    // Each list rises from the exact total and has at most six entries. An unknown country behaves
    // like BD. For KW, 0.3 leads to 0.5, the next multiple of its 0.25 denomination.
    const struct
    {
        const char *country;
        double total;
        QList<double> want;
    } cases[] = {
        {"BD", 87, {87, 90, 100, 200, 500, 1000}},
        {"BD", 2560, {2560, 2570, 2600, 2700, 3000}},
        {"BD", 1234, {1234, 1240, 1250, 1300, 1400, 1500}},
        {"BD", 1000, {1000, 1100}},
        {"BD", 0.4, {0.4, 1, 2, 5, 10, 20}},
        {"Atlantis", 0.4, {0.4, 1, 2, 5, 10, 20}},
        // Coins below one unit.
        {"KW", 0.3, {0.3, 0.5, 1, 5, 10, 20}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.country << ' ' << c.total);
        EXPECT_EQ(cashSuggestions(QString(c.country), c.total), c.want);
    }
}

TEST(CashSuggestions, NoneForTotalsThatCannotBePaid)
{
    // NaN fails each ordered comparison, so a test for total <= 0 alone would miss it.
    for (const double total : {0.0, -5.0, std::numeric_limits<double>::infinity(),
                               -std::numeric_limits<double>::infinity(), std::nan("")}) {
        SCOPED_TRACE(total);
        EXPECT_TRUE(cashSuggestions(QString("BD"), total).isEmpty());
    }
}

TEST(CashSuggestions, DenominationsAreTheMarketsNotes)
{
    EXPECT_EQ(denominationsFor(QString("IN")), QList<double>({1, 2, 5, 10, 20, 50, 100, 200, 500}));
    EXPECT_EQ(denominationsFor(QString("OM")), QList<double>({0.1, 0.2, 0.5, 1, 5, 10, 20, 50}));
    // Without a country the default market's notes apply, up to 1000.
    EXPECT_EQ(denominationsFor(std::nullopt).last(), 1000);
}
