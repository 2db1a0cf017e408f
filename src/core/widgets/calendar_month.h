#pragma once

#include <QDate>

namespace corvanta {

// The grid of one month as a calendar page shows it: weeks of seven cells, Sunday first.
class CalendarMonth
{
public:
    // Any day of the month.
    explicit CalendarMonth(QDate anyDay);

    QDate firstDay() const { return _first; }
    int days() const { return _first.daysInMonth(); }
    // Blank cells before the first day: 0 when the month starts on a Sunday, 6 on a Saturday.
    int lead() const { return _first.dayOfWeek() % 7; }
    int rows() const { return (lead() + days() + 6) / 7; }
    // The day shown in cell `index` (row by row from 0); invalid for a blank cell.
    QDate dayAt(int index) const;

    CalendarMonth previous() const { return CalendarMonth(_first.addMonths(-1)); }
    CalendarMonth next() const { return CalendarMonth(_first.addMonths(1)); }

    friend bool operator==(const CalendarMonth &, const CalendarMonth &) = default;

private:
    QDate _first;
};

} // namespace corvanta
