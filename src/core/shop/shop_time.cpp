/*
 * Moves real instants onto the shop's wall clock by adding the zone's offset, then reads, floors
 * and formats the shifted value through its UTC fields. Functions taking shopTime or shopNow need
 * a value that is already shifted; shifting it twice could change its date. Only shopDayStartedAt
 * subtracts the offset again to return to a real instant.
 */
#include "core/shop/shop_time.h"

#include "core/platform/clock.h"
#include "core/shop/time_zones.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace corvanta {

using namespace Qt::Literals::StringLiterals;

namespace {

Instant startOfDay(Instant value)
{
    return std::chrono::floor<std::chrono::days>(value);
}

QString formatWallClock(Instant value, QStringView language, const QString &pattern)
{
    const CivilTime f = utcFields(value);
    // Tagging the fields as UTC makes them print as they stand; local time would bring in the
    // machine's own zone and its daylight-saving gaps.
    const QDateTime dateTime(QDate(int(f.year), f.month, f.day), QTime(f.hour, f.minute, f.second),
                             Qt::UTC);
    const QLocale locale = language == u"bn" ? QLocale(QLocale::Bengali, QLocale::Bangladesh)
                                             : QLocale(QLocale::English, QLocale::UnitedStates);
    return locale.toString(dateTime, pattern);
}

} // namespace

QString ClockTime::toString() const
{
    return u"%1:%2"_s.arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0'));
}

std::optional<ClockTime> parseClockTime(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    // ASCII digits only: \d would also take other scripts' digits.
    static const QRegularExpression pattern(u"^([0-9]{1,2}):([0-9]{2})$"_s);
    const QRegularExpressionMatch match = pattern.match(text->trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const ClockTime time{match.capturedView(1).toInt(), match.capturedView(2).toInt()};
    // The pattern checks only the digit count, so "29:75" matches and has to be refused here.
    if (time.hour > 23 || time.minute > 59)
        return std::nullopt;
    return time;
}

int minutesIntoShopDay(Instant shopTime)
{
    const CivilTime f = utcFields(shopTime);
    return f.hour * 60 + f.minute;
}

bool isPastClosingTime(Instant shopNow, const std::optional<QString> &closingTime)
{
    // A missing closing time also becomes 21:00, or minute 1260. The minute count restarts at
    // midnight, so 21:00 gives true while 00:10, minute 10, gives false.
    const ClockTime closing = parseClockTime(closingTime).value_or(ClockTime{21, 0});
    return minutesIntoShopDay(shopNow) >= closing.hour * 60 + closing.minute;
}

Instant localNow(const Clock &clock, const QString &zoneId)
{
    return onShopClock(clock.now(), zoneId);
}

Instant onShopClock(Instant real, const QString &zoneId)
{
    return real + timeZoneOffset(zoneId);
}

Instant shopDayStartedAt(const Clock &clock, const QString &zoneId)
{
    // The floor has to be taken on the shifted value. With an offset of +6 h, 20:00 UTC on 6 March
    // reads 02:00 on 7 March, floors to 00:00 on 7 March, and becomes 18:00 UTC on 6 March.
    return startOfDay(localNow(clock, zoneId)) - timeZoneOffset(zoneId);
}

DayRange todayRange(const Clock &clock, const QString &zoneId)
{
    using namespace std::chrono_literals;
    const Instant midnight = startOfDay(localNow(clock, zoneId));
    return {isoUtcString(midnight), isoUtcString(midnight + 24h - 1ms)};
}

QString shopDateKey(Instant shopTime)
{
    const CivilTime f = utcFields(shopTime);
    return u"%1-%2-%3"_s.arg(f.year)
        .arg(f.month, 2, 10, QLatin1Char('0'))
        .arg(f.day, 2, 10, QLatin1Char('0'));
}

std::optional<Instant> parseShopTimestamp(QStringView text)
{
    return parseIsoInstant(text);
}

QString formatShopInstant(Instant value, QStringView language)
{
    return formatWallClock(value, language, u"d MMM yyyy, h:mm AP"_s);
}

QString formatShopDate(const QString &timestamp, QStringView language)
{
    const std::optional<Instant> parsed = parseShopTimestamp(timestamp);
    return parsed ? formatShopInstant(*parsed, language) : timestamp;
}

QString formatShopDateOnly(Instant value, QStringView language)
{
    return formatWallClock(value, language, u"d MMM yyyy"_s);
}

QString formatShopClock(Instant value, QStringView language)
{
    return formatWallClock(value, language, u"h:mm AP"_s);
}

} // namespace corvanta
