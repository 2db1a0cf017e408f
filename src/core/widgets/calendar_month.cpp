/*
 * Reduces a date to the first of its month and counts cell dates from there.
 */
#include "core/widgets/calendar_month.h"

namespace corvanta {

CalendarMonth::CalendarMonth(QDate anyDay)
    : _first(anyDay.year(), anyDay.month(), 1)
{}

QDate CalendarMonth::dayAt(int index) const
{
    // With a lead of 3, index 3 gives day 1 and index 2 gives 0, a blank.
    const int day = index + 1 - lead();
    if (day < 1 || day > days())
        return {};
    return _first.addDays(day - 1);
}

} // namespace corvanta
