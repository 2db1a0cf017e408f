/*
 * Pins the tax arithmetic of a sale to the cent. computeSaleTax rounds each line's gross, shares
 * the cart discount over the lines in whole cents, taxes each line by the mode and merges the
 * results into one breakdown row per rate. The rates come from rateForProduct and the shop's
 * ShopTaxSettings, which resolveShopTax fills from the country. exceedsDiscountLimit is a separate
 * check of a discount against a percentage cap.
 */
#include "core/shop/sale_tax.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QSet>

#include <limits>

using namespace corvanta;

void PrintTo(const TaxBreakdownRow &row, std::ostream *out)
{
    *out << row.toString().toStdString();
}

namespace {

// One NaN carried into a sum would make the whole total NaN, so these values are fed in as price,
// quantity, rate and discount.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Two lines share the 5% rate, so the breakdown has to merge them into one row.
const QList<TaxLineInput> workedCart{{10.00, 1, 5}, {10.00, 1, 5}, {10.00, 1, 15}};

} // namespace

// The worked cart loses 0.04, 0.03 and 0.03 to the discount, leaving 9.96, 9.97 and 9.97.
// Exclusive tax is 0.50 + 0.50 + 1.50 = 2.50 on top of 29.90. Inclusive tax is taken out of each
// line: 9.96 * 5 / 105 rounds to 0.47, and so does 9.97, making 0.94. Taxing their sum of 19.93 at
// once would give 0.95, so the rounding must stay per line.
TEST(SaleTax, TotalsTaxAndBreakdownByMode)
{
    using M = TaxMode;
    const struct
    {
        const char *name;
        QList<TaxLineInput> lines;
        TaxMode mode;
        // An amount of money, not a percentage. It is capped at the value of the goods, and a
        // negative, NaN or infinite one counts as no discount.
        double discount;
        double taxTotal;
        double total;
        // Sorted by rate. A line whose tax rounds to zero has no row but still counts in the
        // total: 0.04 at 10% adds no tax, yet 1.14 includes it.
        QList<TaxBreakdownRow> breakdown;
    } cases[] = {
        {"worked cart, exclusive",
         workedCart,
         M::exclusive,
         0.10,
         2.50,
         32.40,
         {{5, 19.93, 1.00}, {15, 9.97, 1.50}}},
        {"worked cart, inclusive",
         workedCart,
         M::inclusive,
         0.10,
         2.24,
         29.90,
         {{5, 18.99, 0.94}, {15, 8.67, 1.30}}},
        {"worked cart, none", workedCart, M::none, 0.10, 0, 29.90, {}},
        {"empty cart", {}, M::exclusive, 5, 0, 0, {}},
        {"discount beyond the goods, none", {{10, 1, 10}}, M::none, 50, 0, 0, {}},
        {"discount beyond the goods, inclusive", {{10, 1, 10}}, M::inclusive, 50, 0, 0, {}},
        {"discount beyond the goods, exclusive",
         {{10, 1, 10}, {5, 2, 20}},
         M::exclusive,
         50,
         0,
         0,
         {}},
        {"discount equal to the goods", {{10, 1, 10}}, M::exclusive, 10, 0, 0, {}},
        {"negative discount", {{10, 1, 10}}, M::exclusive, -5, 1, 11, {{10, 10, 1}}},
        {"discount not a number", {{10, 1, 10}}, M::exclusive, kNaN, 1, 11, {{10, 10, 1}}},
        {"infinite discount", {{10, 1, 10}}, M::exclusive, kInf, 1, 11, {{10, 10, 1}}},
        {"discount below half a cent", {{10, 1, 10}}, M::exclusive, 0.004, 1, 11, {{10, 10, 1}}},
        {"rate above 100", {{10, 1, 150}}, M::exclusive, 0, 10, 20, {{100, 10, 10}}},
        {"negative and unknown rates",
         {{10, 1, -5}, {4, 1, kNaN}, {2, 1, 10}},
         M::exclusive,
         0,
         0.20,
         16.20,
         {{10, 2, 0.20}}},
        {"price or quantity not a number",
         {{kNaN, 1, 10}, {10, kInf, 10}, {3, 1, 10}},
         M::exclusive,
         0,
         0.30,
         3.30,
         {{10, 3, 0.30}}},
        {"gross rounded to cents",
         {{2.99, 0.333, 10}},
         M::exclusive,
         0,
         0.10,
         1.10,
         {{10, 1.00, 0.10}}},
        // The tax is (net x rate) / 100 in binary floating point, so 1.45 x 10% rounds down.
        {"exclusive operation order",
         {{1.45, 1, 10}},
         M::exclusive,
         0,
         0.14,
         1.59,
         {{10, 1.45, 0.14}}},
        {"inclusive operation order",
         {{0.09, 1, 20}},
         M::inclusive,
         0,
         0.01,
         0.09,
         {{20, 0.08, 0.01}}},
        {"rates grouped and sorted",
         {{100, 1, 15}, {100, 1, 5}, {50, 2, 15}, {1, 1, 7.5}},
         M::exclusive,
         0,
         35.08,
         336.08,
         {{5, 100, 5}, {7.5, 1, 0.08}, {15, 200, 30}}},
        {"tax rounding to zero leaves the line out",
         {{0.04, 1, 10}, {1, 1, 10}},
         M::exclusive,
         0,
         0.10,
         1.14,
         {{10, 1, 0.10}}},
        {"a negative line", {{-10, 1, 10}}, M::exclusive, 0, -1, -1, {{10, -10, -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const SaleTaxResult result = computeSaleTax(c.lines, c.mode, c.discount);
        // Exact comparison is intended: results must be the very doubles that the two-decimal
        // literals stand for, with no residue from summing.
        EXPECT_EQ(result.taxTotal, c.taxTotal);
        EXPECT_EQ(result.total, c.total);
        EXPECT_EQ(result.breakdown, c.breakdown);
    }
}

// In mode exclusive a line's taxable amount is its net, so one rate per line shows each share.
TEST(SaleTax, DiscountSharesGoByLargestRemainderWithTiesToTheLowerLine)
{
    const struct
    {
        const char *name;
        QList<TaxLineInput> lines;
        double discount;
        QList<TaxBreakdownRow> breakdown;
    } cases[] = {
        {"three equal lines, two cents",
         {{100, 1, 10}, {100, 1, 20}, {100, 1, 30}},
         0.02,
         {{10, 99.99, 10.00}, {20, 99.99, 20.00}, {30, 100.00, 30.00}}},
        {"worked cart shares 0.04, 0.03, 0.03",
         {{10, 1, 5}, {10, 1, 6}, {10, 1, 15}},
         0.10,
         {{5, 9.96, 0.50}, {6, 9.97, 0.60}, {15, 9.97, 1.50}}},
        {"larger fraction before lower index",
         {{10, 1, 10}, {20, 1, 20}},
         0.10,
         {{10, 9.97, 1.00}, {20, 19.93, 3.99}}},
        {"a line of quantity 0 gets no share",
         {{10, 1, 10}, {5, 0, 20}, {10, 1, 30}},
         0.01,
         {{10, 9.99, 1.00}, {30, 10.00, 3.00}}},
        // Shares of 4/3 and 1/3 cent: their fractional parts tie only in exact arithmetic.
        {"exact tie of fractional parts",
         {{0.04, 1, 50}, {0.01, 1, 60}, {0.01, 1, 70}},
         0.02,
         {{50, 0.02, 0.01}, {60, 0.01, 0.01}, {70, 0.01, 0.01}}},
        {"large amounts stay exact",
         {{40000000, 1, 10}, {0.01, 1, 20}},
         30000000,
         {{10, 10000000.01, 1000000.00}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeSaleTax(c.lines, TaxMode::exclusive, c.discount).breakdown, c.breakdown);
    }
    // In cents the discount times the first gross is 3e9 * 4e9 = 1.2e19, beyond a signed 64-bit
    // integer and the exact range of a double. The shares are 2999999999.25 and about 0.75 cents,
    // so the odd cent goes to the second line and wipes it out. What remains is 10000000.01 plus
    // 1000000.00 tax.
    EXPECT_EQ(
        computeSaleTax({{40000000, 1, 10}, {0.01, 1, 20}}, TaxMode::exclusive, 30000000).total,
        11000000.01);
}

TEST(SaleTax, BreakdownRowsCompareHashAndPrintByValue)
{
    const TaxBreakdownRow row{5, 19.93, 1};
    EXPECT_EQ(row.toString(), "TaxBreakdownRow(5.0%, taxable: 19.93, tax: 1.0)");
    // The extra parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    EXPECT_EQ(row, (TaxBreakdownRow{5.0, 19.93, 1.0}));
    EXPECT_NE(row, (TaxBreakdownRow{5, 19.93, 1.01}));
    // 0.0 and -0.0 compare equal, so their hashes must agree, or a QSet could hold both as
    // different rows.
    EXPECT_EQ(qHash(TaxBreakdownRow{0.0, 0, 0}), qHash(TaxBreakdownRow{-0.0, 0, 0}));
    const QSet<TaxBreakdownRow> rows{row, {5, 19.93, 1}, {15, 9.97, 1.5}};
    EXPECT_EQ(rows.size(), 2);
}

// With the switch off the rate is 0 whatever the product says. With it on, a missing product rate
// takes the shop's default of 7.5, but an explicit 0 stays 0. Rates are held between 0 and 100,
// and NaN becomes 0 rather than the default.
TEST(SaleTax, ProductRateFollowsTheShopSwitch)
{
    ShopTaxSettings off;
    off.defaultRate = 7.5;
    // Copied after defaultRate is set, so the two settings differ in the switch alone.
    ShopTaxSettings on = off;
    on.enabled = true;
    const struct
    {
        std::optional<double> productRate;
        const ShopTaxSettings &settings;
        double rate;
    } cases[] = {
        {15, off, 0}, {std::nullopt, off, 0}, {15, on, 15}, {std::nullopt, on, 7.5},
        {0, on, 0},   {150, on, 100},         {-3, on, 0},  {kNaN, on, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.productRate ? std::to_string(*c.productRate) : "no rate");
        EXPECT_EQ(rateForProduct(c.productRate, c.settings), c.rate);
    }
}

// The market's standardRate of 5 is kept apart from defaultRate, which starts at 0. The mode is
// none for as long as tax is disabled.
TEST(SaleTax, NewShopsStartWithTaxOffAndTheirMarketDefaults)
{
    const ShopTaxSettings canada = resolveShopTax(QString("CA"));
    EXPECT_FALSE(canada.enabled);
    EXPECT_EQ(canada.mode(), TaxMode::none);
    EXPECT_EQ(canada.taxId, std::nullopt);
    EXPECT_EQ(canada.defaultRate, 0);
    EXPECT_FALSE(canada.pricesIncludeTax);
    EXPECT_EQ(canada.label, "HST/GST");
    EXPECT_EQ(canada.idLabel, "BN");
    EXPECT_EQ(canada.rates, QList<double>({0, 5, 13, 15}));
    EXPECT_EQ(canada.standardRate, 5);

    // A country may be given by name as well as by code, in lower case and with spaces around it.
    EXPECT_EQ(resolveShopTax(QString(" india ")).label, "GST");
    for (const std::optional<QString> &unknown :
         {std::optional<QString>(), std::optional<QString>("Atlantis")}) {
        const ShopTaxSettings fallback = resolveShopTax(unknown);
        EXPECT_EQ(fallback.label, "VAT");
        EXPECT_EQ(fallback.idLabel, "BIN");
        EXPECT_EQ(fallback.standardRate, 15);
        EXPECT_TRUE(fallback.pricesIncludeTax);
    }
}

// With a 10% limit on 200 the cap is 20: 20.004 passes and 20.01 does not. A limit of 120 caps
// nothing, so even 500 passes. A zero, negative or NaN subtotal leaves no room for a discount,
// while a negative, NaN or infinite discount never exceeds, in line with computeSaleTax ignoring
// it.
TEST(SaleTax, DiscountLimitAllowsHalfACentOfTolerance)
{
    const struct
    {
        double subtotal;
        double discount;
        double limit;
        bool exceeds;
    } cases[] = {
        {200, 20, 10, false},   {200, 20.004, 10, false}, {200, 20.01, 10, true},
        {200, 150, 100, false}, {200, 500, 120, false},   {0, 5, 10, true},
        {kNaN, 5, 10, true},    {-50, 0.01, 10, true},    {200, 0, 10, false},
        {200, -5, 10, false},   {200, kNaN, 10, false},   {200, kInf, 10, false},
        {200, 0.004, 0, false}, {200, 0.01, 0, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "subtotal " << c.subtotal << " discount " << c.discount
                                        << " limit " << c.limit);
        EXPECT_EQ(exceedsDiscountLimit(c.subtotal, c.discount, c.limit), c.exceeds);
    }
}
