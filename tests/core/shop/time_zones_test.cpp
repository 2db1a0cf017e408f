/*
 * Checks the shop time zone table and the functions that read it: looking up an offset by zone id,
 * listing a country's zones, choosing a shop's zone and printing an offset. Expected values are
 * written out by hand, except in the market test, which walks the market table and requires both
 * tables to agree. Offsets count minutes east of UTC. Zones and countries the table does not know
 * are covered too, since they fall back to a default instead of failing.
 */
#include "core/shop/markets.h"
#include "core/shop/time_zones.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// Keeps the order of the zones, so comparing the ids also checks the order of the rows.
QStringList zoneIds(const QList<ShopTimeZone> &zones)
{
    QStringList ids;
    for (const ShopTimeZone &zone : zones)
        ids.append(zone.id);
    return ids;
}

} // namespace

TEST(TimeZones, TableHasThirtySevenFixedOffsetRows)
{
    const QList<ShopTimeZone> &table = shopTimeZoneTable();
    // ASSERT ends the test on a wrong size, because first() and last() need a list that is not
    // empty.
    ASSERT_EQ(table.size(), 37);
    EXPECT_EQ(table.first().id, "Asia/Dhaka");
    EXPECT_EQ(table.last().id, "Atlantic/Azores");
    EXPECT_EQ(table.last().utcOffsetMinutes, -60);
    EXPECT_TRUE(table.last().observesDst);

    // Daylight saving time never moves a shop's clock: zones that observe it keep their
    // standard offset.
    const struct
    {
        const char *id;
        int minutes;
    } offsets[] = {
        {"Asia/Kathmandu", 345},     {"America/St_Johns", -210}, {"America/Phoenix", -420},
        {"Australia/Adelaide", 570}, {"Pacific/Auckland", 720},  {"Europe/London", 0},
        {"Europe/Madrid", 60},       {"Pacific/Honolulu", -600},
    };
    for (const auto &c : offsets) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(timeZoneOffset(c.id), std::chrono::minutes(c.minutes));
    }
}

TEST(TimeZones, EveryMarketZoneIsInTheTableWithTheSameOffset)
{
    for (const Market &market : marketTable()) {
        SCOPED_TRACE(market.code.toStdString());
        const QList<ShopTimeZone> zones = shopTimeZonesForCountry(market.code);
        // A country may have several zones while its market names one, so the test asks for
        // membership, not equality.
        EXPECT_TRUE(zoneIds(zones).contains(market.timeZone));
        EXPECT_EQ(timeZoneOffset(market.timeZone), std::chrono::minutes(market.utcOffsetMinutes));
    }
}

TEST(TimeZones, UnknownZoneUsesTheDefaultOffset)
{
    EXPECT_EQ(kDefaultTimezoneOffset(), std::chrono::hours(6));
    // The default of 6 hours is 360 minutes, so a caller cannot tell an unknown zone from a real
    // one at UTC+06:00.
    EXPECT_EQ(timeZoneOffset("Europe/Paris"), std::chrono::minutes(360));
    EXPECT_EQ(timeZoneOffset(""), std::chrono::minutes(360));
}

TEST(TimeZones, ShopZoneIsTheOrganisationsOrElseTheCountrys)
{
    // A blank organisation zone counts as missing, and the country then decides. The country may
    // be a code or a name. "Canada" gives America/Toronto although America/St_Johns comes first in
    // the table, so a country's default is not simply its first row.
    const struct
    {
        std::optional<QString> organizationTimezone;
        std::optional<QString> country;
        const char *want;
    } cases[] = {
        {QString("Asia/Kathmandu"), QString("IN"), "Asia/Kathmandu"},
        {QString("   "), QString("IN"), "Asia/Kolkata"},
        {QString(""), QString("Canada"), "America/Toronto"},
        {std::nullopt, QString("GB"), "Europe/London"},
        {std::nullopt, QString("Atlantis"), "Asia/Dhaka"},
        {std::nullopt, std::nullopt, "Asia/Dhaka"},
        // Kept as stored, even when the table does not know it.
        {QString("Europe/Paris"), QString("BD"), "Europe/Paris"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(shopTimeZone(c.organizationTimezone, c.country), c.want);
    }
}

TEST(TimeZones, ZonesOfACountryInTableOrder)
{
    EXPECT_EQ(zoneIds(shopTimeZonesForCountry(QString("CA"))),
              QStringList({"America/St_Johns", "America/Halifax", "America/Toronto",
                           "America/Winnipeg", "America/Edmonton", "America/Vancouver"}));
    EXPECT_EQ(zoneIds(shopTimeZonesForCountry(QString("portugal"))),
              QStringList({"Europe/Lisbon", "Atlantic/Azores"}));
    EXPECT_EQ(shopTimeZonesForCountry(QString("US")).size(), 7);
    // An unknown country yields the default zone, not an empty list.
    EXPECT_EQ(zoneIds(shopTimeZonesForCountry(QString("Atlantis"))), QStringList({"Asia/Dhaka"}));
}

TEST(TimeZones, FormatUtcOffset)
{
    // The sign belongs to the whole offset: -210 is 3 * 60 + 30 minutes west, so it prints as
    // -03:30. Rounding the hours down would wrongly give -04.
    const struct
    {
        int minutes;
        const char *want;
    } cases[] = {
        {345, "UTC+05:45"}, {-210, "UTC-03:30"}, {0, "UTC+00:00"},
        {-60, "UTC-01:00"}, {720, "UTC+12:00"},  {-600, "UTC-10:00"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.minutes);
        EXPECT_EQ(formatUtcOffset(c.minutes), c.want);
    }
}
