#pragma once

#include <QString>
#include <QStringView>

#include <chrono>
#include <optional>
#include <string_view>

namespace corvanta {

// A point in time in UTC, to the microsecond, as the backend's records carry it.
using Instant = std::chrono::sys_time<std::chrono::microseconds>;

// The calendar and clock fields of a wall-clock reading, without any zone.
struct CivilTime
{
    qint64 year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int microsecond = 0;

    friend bool operator==(const CivilTime &, const CivilTime &) = default;
};

// Days from 1970-01-01 for a proleptic Gregorian date, and back.
qint64 daysFromCivil(qint64 year, int month, int day);
CivilTime civilFromDays(qint64 days);

// The instant whose UTC fields are the given ones.
Instant instantFromUtcFields(const CivilTime &fields);
// The UTC fields of an instant.
CivilTime utcFields(Instant instant);

// Reads an ISO-8601 date or date-time: four to six year digits (optionally signed), month and day
// with optional dashes; then optionally "T" or a blank and hours, optional minutes and seconds
// (colons optional) with an optional fraction after "." or "," (cut at microseconds); then an
// optional zone ("Z", or a sign with hours and optional minutes), an optional blank before it.
// A text without a zone is read as UTC. Gives nothing for any other text or an impossible date.
std::optional<Instant> parseIsoInstant(QStringView text);
// The same reading of the form the backend writes ("2024-03-05", "2024-03-05T10:20:30.123Z",
// "2024-03-05T10:20:30+06:00"), for readers that hold the UTF-8 text. Nothing for a text in any
// other form as well: those need parseIsoInstant.
std::optional<Instant> parseCommonIsoInstant(std::string_view text);

// "2024-03-05T10:20:30.000Z"; microseconds are added when the instant has any
// ("2024-03-05T10:20:30.123456Z"). Years outside 0..9999 are written with a sign and six digits.
QString isoUtcString(Instant instant);

} // namespace corvanta
