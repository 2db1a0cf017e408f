/*
 * Guards the table of markets that supplies currency, tax, notes and time zone for each country.
 * Some tests fix the order and selected rows literally, one loops over the whole table for rules
 * that each row must meet, and others cover lookup by code or name with its fallback to
 * Bangladesh. Adding or moving a market therefore means updating both the code list and the
 * display order here.
 */
#include "core/shop/markets.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace corvanta;

TEST(Markets, TableHasTwentyRowsInOrder)
{
    QStringList codes;
    for (const Market &market : marketTable())
        codes.append(market.code);
    EXPECT_EQ(codes, QStringList({"BD", "IN", "PK", "NP", "SG", "AE", "SA", "QA", "KW", "OM",
                                  "BH", "GB", "US", "CA", "AU", "NZ", "IE", "ES", "IT", "PT"}));
}

TEST(Markets, RowsKeepEveryField)
{
    // Relies on BD being the first row, which the test above establishes.
    const Market &bd = marketTable().at(0);
    EXPECT_EQ(bd.name, "Bangladesh");
    EXPECT_EQ(bd.timeZone, "Asia/Dhaka");
    EXPECT_EQ(bd.utcOffsetMinutes, 360);
    EXPECT_EQ(bd.currencyCode, "BDT");
    // Given as a code point, so the comparison does not depend on how this source is encoded.
    EXPECT_EQ(bd.currencySymbol, QString(QChar(0x09F3)));
    EXPECT_EQ(bd.grouping, "indian");
    EXPECT_EQ(bd.dialCode, "880");
    EXPECT_EQ(bd.phoneExample, "01712345678");
    EXPECT_EQ(bd.tenderIds, QStringList({"CASH", "BKASH", "NAGAD", "SPLIT", "CREDIT"}));
    EXPECT_EQ(bd.cashNotes, QList<double>({1, 2, 5, 10, 20, 50, 100, 200, 500, 1000}));
    EXPECT_EQ(bd.taxLabel, "VAT");
    EXPECT_EQ(bd.taxIdLabel, "BIN");
    // Halves such as 7.5 and 13.5 are exact in binary, so these lists can be compared without a
    // tolerance.
    EXPECT_EQ(bd.taxRates, QList<double>({0, 5, 7.5, 10, 15}));
    EXPECT_EQ(bd.standardTaxRate, 15);
    EXPECT_TRUE(bd.pricesIncludeTax);

    const Market &sa = marketFor(QString("SA"));
    EXPECT_EQ(sa.currencySymbol, QString(QChar(0x20C1)));
    EXPECT_EQ(sa.taxIdLabel, "VAT Reg No");

    const Market &kw = marketFor(QString("KW"));
    EXPECT_EQ(kw.cashNotes, QList<double>({0.25, 0.5, 1, 5, 10, 20}));
    // With 0 as the only rate, the standard rate has to be 0 as well, by the rule checked for each
    // row below.
    EXPECT_EQ(kw.taxRates, QList<double>({0}));

    const Market &ie = marketFor(QString("IE"));
    EXPECT_EQ(ie.taxRates, QList<double>({0, 9, 13.5, 23}));
    EXPECT_EQ(ie.taxIdLabel, "VAT Number");
}

// Catches slips in any row: the lists are ordered and the tender lists are framed the same way.
TEST(Markets, EveryRowKeepsTheTableInvariants)
{
    for (const Market &market : marketTable()) {
        SCOPED_TRACE(market.code.toStdString());
        EXPECT_EQ(market.tenderIds.first(), "CASH");
        // Takes the last two entries: for BD's five tenders that is mid(3), giving SPLIT and
        // CREDIT. Market-specific tenders belong between CASH and these.
        EXPECT_EQ(market.tenderIds.mid(market.tenderIds.size() - 2),
                  QStringList({"SPLIT", "CREDIT"}));
        EXPECT_TRUE(std::is_sorted(market.cashNotes.begin(), market.cashNotes.end()));
        // Zero comes first in each list, so an untaxed sale can be expressed in every market.
        EXPECT_EQ(market.taxRates.first(), 0);
        EXPECT_TRUE(std::is_sorted(market.taxRates.begin(), market.taxRates.end()));
        // The standard rate must be one of the listed rates, though not necessarily the highest:
        // CA lists up to 15 and has 5 as its standard.
        EXPECT_TRUE(market.taxRates.contains(market.standardTaxRate));
        EXPECT_TRUE(market.grouping == "indian" || market.grouping == "western");
    }
}

TEST(Markets, FindByCodeOrNameIgnoringCaseAndSpace)
{
    // Codes and names are matched after trimming, and names regardless of case. Blank, empty and
    // absent input all find nothing, just like an unknown name.
    const struct
    {
        std::optional<QString> country;
        const char *want;
    } cases[] = {
        {QString("IN"), "IN"},          {QString("india"), "IN"},
        {QString("  India  "), "IN"},   {QString(" BD "), "BD"},
        {QString("bangladesh"), "BD"},  {QString("united states"), "US"},
        {QString("Atlantis"), nullptr}, {QString("   "), nullptr},
        {QString(""), nullptr},         {std::nullopt, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.country.value_or("(nothing)").toStdString());
        const Market *found = findMarket(c.country);
        if (c.want) {
            // Ends the whole test on a null pointer, since the next line reads through it.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->code, c.want);
            EXPECT_EQ(marketFor(c.country).code, c.want);
        } else {
            EXPECT_EQ(found, nullptr);
            // findMarket reports a miss as null, but marketFor then returns the default row, so
            // its callers get a usable market either way.
            EXPECT_EQ(marketFor(c.country).code, "BD");
        }
    }
}

TEST(Markets, DefaultIsBangladesh)
{
    EXPECT_EQ(kDefaultMarket().code, "BD");
    EXPECT_EQ(kDefaultMarket().utcOffsetMinutes, 360);
}

TEST(Markets, FactsOfSomeCountries)
{
    const Market &nepal = marketFor(QString("Nepal"));
    EXPECT_EQ(nepal.grouping, "indian");
    EXPECT_EQ(nepal.timeZone, "Asia/Kathmandu");
    // 5 hours 45 minutes: code using these offsets cannot assume whole or half hours.
    EXPECT_EQ(nepal.utcOffsetMinutes, 345);

    const Market &us = marketFor(QString("United States"));
    EXPECT_EQ(us.timeZone, "America/New_York");
    EXPECT_EQ(us.grouping, "western");
    // Listed prices are before tax here, the opposite of BD.
    EXPECT_FALSE(us.pricesIncludeTax);

    const Market &ca = marketFor(QString("CA"));
    EXPECT_EQ(ca.taxRates, QList<double>({0, 5, 13, 15}));
    EXPECT_EQ(ca.standardTaxRate, 5);
}

TEST(Markets, DisplayOrderIsEuropeThenAsiaThenTheRest)
{
    // The same twenty markets, regrouped. Within each group they keep their order from the table:
    // GB, IE, ES, IT and PT move to the front, and US, CA, AU and NZ end up last.
    QStringList names;
    for (const Market &market : kMarketsInDisplayOrder())
        names.append(market.name);
    EXPECT_EQ(names, QStringList({"United Kingdom",
                                  "Ireland",
                                  "Spain",
                                  "Italy",
                                  "Portugal",
                                  "Bangladesh",
                                  "India",
                                  "Pakistan",
                                  "Nepal",
                                  "Singapore",
                                  "United Arab Emirates",
                                  "Saudi Arabia",
                                  "Qatar",
                                  "Kuwait",
                                  "Oman",
                                  "Bahrain",
                                  "United States",
                                  "Canada",
                                  "Australia",
                                  "New Zealand"}));
}
