/*
 * Covers the arithmetic of closing a shop day and the reading of its state from JSON. Expected
 * cash is summed from the day's figures, the difference is sorted into exact, over or short, and
 * fromJson builds the state, tolerating odd numbers but not a wrong structure.
 */
#include "core/shop/day_close.h"

#include "domain/json_reader.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace corvanta;

namespace {

JsonObject object(const char *json)
{
    return parseJson(QByteArray(json)).toMap();
}

} // namespace

TEST(DayClose, ExpectedCashAddsCashInAndTakesCashOut)
{
    // The first four figures are added and the last two subtracted: 500 + 1200.5 + 0 + 300 -
    // 150.25 - 100 = 1750.25.
    EXPECT_EQ(expectedCash({500, 1200.5, 0, 300, 150.25, 100}), 1750.25);
    // Plain doubles give 0.30000000000000004 here, so this exact comparison holds only if the
    // result is rounded.
    EXPECT_EQ(expectedCash({0.1, 0.2, 0, 0, 0, 0}), 0.3);
    // More cash out than in gives a negative amount; it is not cut off at zero.
    EXPECT_EQ(expectedCash({0, 10, 5, 0, 20, 0}), -5);
    EXPECT_EQ(expectedCash({}), 0);
}

TEST(DayClose, DifferenceKindAfterRoundingToCents)
{
    // Half a cent already rounds up to 0.01 and counts as over, while 0.004 rounds to nothing. NaN
    // is treated as exact.
    const struct
    {
        double difference;
        DifferenceKind want;
    } cases[] = {
        {0.004, DifferenceKind::exact},  {-0.004, DifferenceKind::exact},
        {0.005, DifferenceKind::over},   {-0.006, DifferenceKind::short_},
        {0, DifferenceKind::exact},      {25, DifferenceKind::over},
        {-0.01, DifferenceKind::short_}, {std::nan(""), DifferenceKind::exact},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.difference);
        EXPECT_EQ(differenceKind(c.difference), c.want);
    }
}

TEST(DayClose, StateOfAClosedDayReadsNumbersLeniently)
{
    // Numbers may arrive as text; null and unreadable text become 0, and the numeric id becomes
    // text. The two 9s in the breakdown differ from the close's own values, so mixing up the two
    // objects would show.
    const DayCloseState state = DayCloseState::fromJson(object(R"({
        "close": {"id": 42, "businessDate": "2025-03-07", "openingFloat": 500,
                  "expectedCash": "1750.25", "difference": "-12.5", "countedCash": null,
                  "notes": "", "userName": "Rahim"},
        "breakdown": {"cashSales": 1200.5, "cashOnCredit": "0", "cashCollections": 300,
                      "cashExpenses": "x", "cashPurchases": 100, "openingFloat": 9,
                      "expectedCash": 9},
        "suggestedOpeningFloat": "250"})"));
    // Must stop the test here, because reading through an empty optional is undefined.
    ASSERT_TRUE(state.close.has_value());
    EXPECT_EQ(state.close->id, "42");
    EXPECT_EQ(state.close->businessDate, "2025-03-07");
    EXPECT_EQ(state.close->openingFloat, 500);
    EXPECT_EQ(state.close->expectedCash, 1750.25);
    EXPECT_EQ(state.close->difference, -12.5);
    EXPECT_EQ(state.close->countedCash, 0);
    EXPECT_EQ(state.close->notes, "");
    EXPECT_EQ(state.close->userName, "Rahim");

    EXPECT_EQ(state.breakdown.cashSales, 1200.5);
    EXPECT_EQ(state.breakdown.cashOnCredit, 0);
    EXPECT_EQ(state.breakdown.cashCollections, 300);
    EXPECT_EQ(state.breakdown.cashExpenses, 0);
    EXPECT_EQ(state.breakdown.cashPurchases, 100);
    EXPECT_EQ(state.suggestedOpeningFloat, 250);
}

TEST(DayClose, StateOfAnOpenDay)
{
    // A missing key and an explicit null both mean that the day is still open.
    for (const char *json : {R"({})", R"({"close": null, "breakdown": null})"}) {
        SCOPED_TRACE(json);
        const DayCloseState state = DayCloseState::fromJson(object(json));
        EXPECT_FALSE(state.close.has_value());
        EXPECT_EQ(state.breakdown.cashSales, 0);
        EXPECT_EQ(state.suggestedOpeningFloat, 0);
    }
    // Absent texts stay nullopt, unlike the empty notes above, which are kept as an empty string.
    // Absent numbers become 0.
    const DayCloseRecord empty = DayCloseRecord::fromJson(object("{}"));
    EXPECT_EQ(empty.id, std::nullopt);
    EXPECT_EQ(empty.userName, std::nullopt);
    EXPECT_EQ(empty.countedCash, 0);
}

// Taking a garbled close for an open day would invite closing the same day twice.
TEST(DayClose, CloseOrBreakdownThatIsNotAnObjectIsMalformed)
{
    for (const char *json : {R"({"close": "yes"})", R"({"breakdown": 12})"}) {
        SCOPED_TRACE(json);
        EXPECT_THROW(DayCloseState::fromJson(object(json)), MalformedResponseException);
    }
}
