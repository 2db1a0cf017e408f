#include "core/widgets/day_selection.h"

namespace corvanta {

DaySelection::DaySelection(bool singleDay, std::optional<DateRange> initial)
    : _singleDay(singleDay)
{
    if (initial) {
        _start = initial->start;
        _end = initial->end;
    }
}

void DaySelection::tap(QDate day)
{
    if (_singleDay) {
        _start = _end = day;
    } else if (!_start.isValid() || _end.isValid()) {
        _start = day;
        _end = QDate();
    } else if (day < _start) {
        // The span is still open: an earlier day moves its start instead of closing it.
        _start = day;
    } else {
        _end = day;
    }
}

std::optional<DateRange> DaySelection::range() const
{
    if (!isComplete())
        return std::nullopt;
    return DateRange{_start, _end};
}

} // namespace corvanta
