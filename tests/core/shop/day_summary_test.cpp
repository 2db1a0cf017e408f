/*
 * Tests when the end-of-day summary is due and how its text is put together. The first part weighs
 * closing time, the day last seen and the current instant; the second feeds figures and a
 * FormatContext to daySummaryMessage and compares the whole text, line breaks included.
 */
#include "core/shop/day_summary.h"
#include "core/shop/money_format.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// A moment in March 2025 whose fields are set against the closing time as they stand: at(7, 21, 0)
// is exactly 21:00, with no market offset added.
Instant at(int day, int hour, int minute)
{
    return instantFromUtcFields({2025, 3, day, hour, minute});
}

FormatContext format(const char *language, const char *currency = "BDT")
{
    FormatContext context;
    context.language = language;
    context.setActiveCurrency(QString(currency));
    return context;
}

} // namespace

TEST(DaySummary, ShownOncePerShopDayAfterClosingTime)
{
    // The closing minute itself counts as after closing. Having seen the 7th hides the summary for
    // the rest of that day, and on the 8th it returns only once closing time has passed. An
    // unreadable closing time falls back to a default, which 21:00 already satisfies.
    const struct
    {
        std::optional<QString> closing;
        std::optional<QString> seen;
        Instant now;
        bool want;
    } cases[] = {
        {QString("21:00"), std::nullopt, at(7, 20, 59), false},
        {QString("21:00"), std::nullopt, at(7, 21, 0), true},
        {QString("21:00"), QString("2025-03-07"), at(7, 22, 0), false},
        {QString("21:00"), QString("2025-03-07"), at(8, 21, 30), true},
        {QString("21:00"), QString("2025-03-07"), at(8, 9, 0), false},
        {QString("nonsense"), QString("2025-03-06"), at(7, 21, 0), true},
        {QString("18:30"), QString("2025-03-06"), at(7, 18, 30), true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.seen.value_or("(never)").toStdString());
        EXPECT_EQ(shouldShowDaySummary(c.closing, c.seen, c.now), c.want);
    }
}

TEST(DaySummary, EnglishMessageWithAndWithoutUnknownProfit)
{
    // The last figure is 0, so the line about unknown profit is left out.
    DaySummaryFigures figures{1234, 125000.5, 20000, 1500, 0};
    EXPECT_EQ(daySummaryMessage("7 Mar 2025", "Rahim Store", figures, format("en")),
              QString::fromUtf8("Rahim Store — Today's summary\n"
                                "7 Mar 2025\n"
                                "\n"
                                "Sales: ৳1,25,000.5 (1,234)\n"
                                "Profit: ৳20,000\n"
                                "Due: ৳1,500"));

    figures.quickSalesWithoutProfit = 250;
    // There is no Spanish text, so "es" gets the English one. The currency changes the grouping
    // from 1,25,000.5 to 125,000.5 and adds its code after the amount.
    EXPECT_EQ(daySummaryMessage("7 Mar 2025", "Corner Shop", figures, format("es", "USD")),
              QString::fromUtf8("Corner Shop — Today's summary\n"
                                "7 Mar 2025\n"
                                "\n"
                                "Sales: $125,000.5 USD (1,234)\n"
                                "Profit: $20,000 USD\n"
                                "(profit unknown on $250 USD of quick sales)\n"
                                "Due: $1,500 USD"));
}

TEST(DaySummary, BengaliMessage)
{
    // The minus sign goes before the currency symbol, and a due of zero is still printed. Amounts
    // and the count get Bengali digits, whereas the date is passed in ready-made.
    const DaySummaryFigures figures{12, 5000, -200, 0, 300};
    EXPECT_EQ(daySummaryMessage("৭ মার্চ ২০২৫", "রহিম স্টোর", figures, format("bn")),
              QString::fromUtf8("রহিম স্টোর — আজকের হিসাব\n"
                                "৭ মার্চ ২০২৫\n"
                                "\n"
                                "বিক্রি: ৳৫,০০০ (১২টি)\n"
                                "লাভ: -৳২০০\n"
                                "(দ্রুত বিক্রির ৳৩০০-এ লাভ অজানা)\n"
                                "বাকি: ৳০"));
}
