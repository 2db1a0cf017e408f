/*
 * Cuts the shop's wall clock to its calendar day, steps back to the first day of the named period,
 * and writes the bounds as text.
 */
#include "core/shop/period_filter.h"

#include <chrono>

namespace corvanta {

namespace {

QString midnightText(std::chrono::sys_days day)
{
    const std::chrono::year_month_day date{day};
    return QStringLiteral("%1-%2-%3T00:00:00.000Z")
        .arg(int(date.year()), 4, 10, QLatin1Char('0'))
        .arg(unsigned(date.month()), 2, 10, QLatin1Char('0'))
        .arg(unsigned(date.day()), 2, 10, QLatin1Char('0'));
}

} // namespace

PeriodBounds periodBounds(const QString &period, Instant shopNow)
{
    using namespace std::chrono;
    const sys_days today = floor<days>(shopNow);
    if (period == u"today")
        return {midnightText(today), std::nullopt};
    // Yesterday gets an upper bound as well, because without one today's entries would fall inside
    // it.
    if (period == u"yesterday")
        return {midnightText(today - days(1)), midnightText(today)};
    if (period == u"thisWeek") {
        // Sunday is weekday 0, so the week begins on the Sunday on or before today.
        const unsigned sinceSunday = weekday(today).c_encoding();
        // On Wednesday 2025-03-05 sinceSunday is 3, giving 2025-03-02; on a Sunday it is 0 and
        // today itself starts the week.
        return {midnightText(today - days(sinceSunday)), std::nullopt};
    }
    if (period == u"thisMonth") {
        const year_month_day date{today};
        return {midnightText(sys_days(date.year() / date.month() / 1)), std::nullopt};
    }
    return {};
}

} // namespace corvanta
