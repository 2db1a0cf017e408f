#pragma once

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

namespace corvanta {

// A shop time zone with its one fixed offset: shop clocks never follow daylight saving time, the
// same convention as the backend's.
struct ShopTimeZone
{
    QString id;      // IANA zone id
    QString country; // English country name, as in the market table
    int utcOffsetMinutes = 0;
    bool observesDst = false; // shown for information only; never changes the offset
};

// Every zone a shop can choose, in table order.
const QList<ShopTimeZone> &shopTimeZoneTable();

// The offset of the default market's zone.
std::chrono::minutes kDefaultTimezoneOffset();

// The fixed offset of a zone; a zone missing from the table has the default offset.
std::chrono::minutes timeZoneOffset(const QString &zoneId);

// The default zone of a country's market ("Asia/Dhaka" for an unknown country).
QString timeZoneForCountry(const std::optional<QString> &country);

// The zone of the signed-in user's shop: the organisation's own zone when it is set and not blank,
// else the default zone of the user's country. Both fields come from the user record; a missing
// user passes nothing for both.
QString shopTimeZone(const std::optional<QString> &organizationTimezone,
                     const std::optional<QString> &country);

// The zones of a country's market in table order (those of the default market for an unknown
// country).
QList<ShopTimeZone> shopTimeZonesForCountry(const std::optional<QString> &country);

// "UTC+05:45", "UTC-03:30", "UTC+00:00".
QString formatUtcOffset(int minutes);

} // namespace corvanta
