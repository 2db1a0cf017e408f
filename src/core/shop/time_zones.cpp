/*
 * Turns a shop's country or stored zone into a zone id, and a zone id into minutes from UTC. A
 * country first goes through marketFor, whose market gives the default zone and the name by which
 * table rows are picked. Offsets come from the fixed table through a hash, with the default
 * market's offset as the fallback. Both containers are function statics, so the hash can be built
 * from the table on first use, whatever the initialisation order.
 */
#include "core/shop/time_zones.h"

#include "core/shop/markets.h"

#include <QHash>

#include <cstdlib>

namespace corvanta {

using namespace Qt::Literals::StringLiterals;

namespace {

const QHash<QString, std::chrono::minutes> &offsetByTimeZone()
{
    static const QHash<QString, std::chrono::minutes> offsets = [] {
        QHash<QString, std::chrono::minutes> map;
        // The id is the key, so it has to be unique in the table: of two rows with one id, the
        // later would win here.
        for (const ShopTimeZone &zone : shopTimeZoneTable())
            map.insert(zone.id, std::chrono::minutes(zone.utcOffsetMinutes));
        return map;
    }();
    return offsets;
}

} // namespace

const QList<ShopTimeZone> &shopTimeZoneTable()
{
    // Offsets are minutes east of UTC in standard time, also where the last field is true:
    // Kathmandu's 345 is 5 h 45 min ahead, St John's -210 is 3 h 30 min behind. The country must
    // equal the market's name exactly, or shopTimeZonesForCountry does not find the row.
    static const QList<ShopTimeZone> table = {
        {u"Asia/Dhaka"_s, u"Bangladesh"_s, 360, false},
        {u"Asia/Kolkata"_s, u"India"_s, 330, false},
        {u"Asia/Karachi"_s, u"Pakistan"_s, 300, false},
        {u"Asia/Kathmandu"_s, u"Nepal"_s, 345, false},
        {u"Asia/Singapore"_s, u"Singapore"_s, 480, false},
        {u"Asia/Dubai"_s, u"United Arab Emirates"_s, 240, false},
        {u"Asia/Riyadh"_s, u"Saudi Arabia"_s, 180, false},
        {u"Asia/Qatar"_s, u"Qatar"_s, 180, false},
        {u"Asia/Kuwait"_s, u"Kuwait"_s, 180, false},
        {u"Asia/Muscat"_s, u"Oman"_s, 240, false},
        {u"Asia/Bahrain"_s, u"Bahrain"_s, 180, false},
        {u"Europe/London"_s, u"United Kingdom"_s, 0, true},
        {u"America/New_York"_s, u"United States"_s, -300, true},
        {u"America/Chicago"_s, u"United States"_s, -360, true},
        {u"America/Denver"_s, u"United States"_s, -420, true},
        {u"America/Phoenix"_s, u"United States"_s, -420, false},
        {u"America/Los_Angeles"_s, u"United States"_s, -480, true},
        {u"America/Anchorage"_s, u"United States"_s, -540, true},
        {u"Pacific/Honolulu"_s, u"United States"_s, -600, false},
        {u"America/St_Johns"_s, u"Canada"_s, -210, true},
        {u"America/Halifax"_s, u"Canada"_s, -240, true},
        {u"America/Toronto"_s, u"Canada"_s, -300, true},
        {u"America/Winnipeg"_s, u"Canada"_s, -360, true},
        {u"America/Edmonton"_s, u"Canada"_s, -420, true},
        {u"America/Vancouver"_s, u"Canada"_s, -480, true},
        {u"Australia/Sydney"_s, u"Australia"_s, 600, true},
        {u"Australia/Brisbane"_s, u"Australia"_s, 600, false},
        {u"Australia/Adelaide"_s, u"Australia"_s, 570, true},
        {u"Australia/Darwin"_s, u"Australia"_s, 570, false},
        {u"Australia/Perth"_s, u"Australia"_s, 480, false},
        {u"Pacific/Auckland"_s, u"New Zealand"_s, 720, true},
        {u"Europe/Dublin"_s, u"Ireland"_s, 0, true},
        {u"Europe/Madrid"_s, u"Spain"_s, 60, true},
        {u"Atlantic/Canary"_s, u"Spain"_s, 0, true},
        {u"Europe/Rome"_s, u"Italy"_s, 60, true},
        {u"Europe/Lisbon"_s, u"Portugal"_s, 0, true},
        {u"Atlantic/Azores"_s, u"Portugal"_s, -60, true},
    };
    return table;
}

std::chrono::minutes kDefaultTimezoneOffset()
{
    return std::chrono::minutes(kDefaultMarket().utcOffsetMinutes);
}

std::chrono::minutes timeZoneOffset(const QString &zoneId)
{
    // The match is exact, so an id in other casing also gets the default offset, without an error.
    return offsetByTimeZone().value(zoneId, kDefaultTimezoneOffset());
}

QString timeZoneForCountry(const std::optional<QString> &country)
{
    return marketFor(country).timeZone;
}

QString shopTimeZone(const std::optional<QString> &organizationTimezone,
                     const std::optional<QString> &country)
{
    // A zone of nothing but spaces counts as unset, and the country decides.
    if (organizationTimezone && !organizationTimezone->trimmed().isEmpty())
        return *organizationTimezone;
    return timeZoneForCountry(country);
}

QList<ShopTimeZone> shopTimeZonesForCountry(const std::optional<QString> &country)
{
    const QString &name = marketFor(country).name;
    QList<ShopTimeZone> zones;
    for (const ShopTimeZone &zone : shopTimeZoneTable()) {
        if (zone.country == name)
            zones.append(zone);
    }
    return zones;
}

QString formatUtcOffset(int minutes)
{
    // The sign is split off first because division and remainder keep it: -210 would give -3 and
    // -30, while -30 would give 0 hours and lose its minus there. Without it, 210 gives 3 and 30,
    // printed as "UTC-03:30".
    const int magnitude = std::abs(minutes);
    return u"UTC"_s + QChar(minutes < 0 ? u'-' : u'+') +
           u"%1:%2"_s.arg(magnitude / 60, 2, 10, QLatin1Char('0'))
               .arg(magnitude % 60, 2, 10, QLatin1Char('0'));
}

} // namespace corvanta
