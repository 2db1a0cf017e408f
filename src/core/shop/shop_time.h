#pragma once

#include "domain/instant.h"

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <optional>

namespace corvanta {

class Clock;

// Shop wall-clock values are Instants whose UTC fields read as the shop's wall clock (the real
// UTC time plus the zone's fixed offset). They are formatted, compared and split into fields as
// they stand, never converted to another zone.

// A time of day on the shop's clock, such as the closing time.
struct ClockTime
{
    int hour = 0;   // 0-23
    int minute = 0; // 0-59

    friend bool operator==(const ClockTime &, const ClockTime &) = default;
    QString toString() const; // "09:05"
};

inline size_t qHash(const ClockTime &time, size_t seed = 0)
{
    return qHashMulti(seed, time.hour, time.minute);
}

// "9:05" or "09:05", white space around allowed; nothing for any other text or an impossible time.
std::optional<ClockTime> parseClockTime(const std::optional<QString> &text);

// Minutes since the shop's midnight of a wall-clock value.
int minutesIntoShopDay(Instant shopTime);

// Whether the shop's wall clock has reached the closing time; a closing time that is not a clock
// time counts as 21:00.
bool isPastClosingTime(Instant shopNow, const std::optional<QString> &closingTime);

// The shop's wall clock now.
Instant localNow(const Clock &clock, const QString &zoneId);

// The shop's wall clock at a real instant, such as the time an outbox row was written.
Instant onShopClock(Instant real, const QString &zoneId);

// The real instant at which the current shop day began.
Instant shopDayStartedAt(const Clock &clock, const QString &zoneId);

// The bounds of the current shop day as the backend takes them: the shop's date at 00:00:00.000
// and 23:59:59.999, written with a "Z" but not shifted by the zone's offset.
struct DayRange
{
    QString from;
    QString to;
};
DayRange todayRange(const Clock &clock, const QString &zoneId);

// "2025-03-07": the shop calendar day of a wall-clock value.
QString shopDateKey(Instant shopTime);

// An ISO-8601 timestamp; one without a zone keeps its fields as they are written.
std::optional<Instant> parseShopTimestamp(QStringView text);

// "7 Mar 2025, 2:05 PM", in Bengali for the language "bn" and in English otherwise.
QString formatShopInstant(Instant value, QStringView language);
// formatShopInstant of a timestamp text; a text that does not parse is returned unchanged.
QString formatShopDate(const QString &timestamp, QStringView language);
// "7 Mar 2025", in Bengali for the language "bn" and in English otherwise.
QString formatShopDateOnly(Instant value, QStringView language);
// "2:05 PM", in Bengali for the language "bn" and in English otherwise.
QString formatShopClock(Instant value, QStringView language);

} // namespace corvanta
