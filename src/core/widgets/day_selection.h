#pragma once

#include <QDate>

#include <optional>

namespace corvanta {

// A span of whole days, both ends included.
struct DateRange
{
    QDate start;
    QDate end;

    friend bool operator==(const DateRange &, const DateRange &) = default;
};

// What the user has chosen so far on a calendar: one day, or a span chosen by two taps.
class DaySelection
{
public:
    DaySelection(bool singleDay, std::optional<DateRange> initial);

    // A tap on an enabled day.
    void tap(QDate day);

    QDate start() const { return _start; }
    QDate end() const { return _end; }
    bool isComplete() const { return _start.isValid() && _end.isValid(); }
    std::optional<DateRange> range() const;

    bool isEndpoint(QDate day) const { return day == _start || day == _end; }
    bool isInside(QDate day) const { return isComplete() && _start < day && day < _end; }

private:
    bool _singleDay;
    QDate _start;
    QDate _end;
};

} // namespace corvanta
