/*
 * Keeps the differences between posting lists and their present state in one sorted vector, and
 * reads a list with its differences as one. with() merges new steps into a fresh vector, so copies
 * sharing the earlier one do not change. of() finds one gram's entries by binary search, and the
 * cursor walks them beside the held list; both rely on the order by gram, then number. Spans and
 * cursors do not own the vector, so a RecentGrams holding it must outlive them.
 */
#include "core/offline/recent_grams.h"

#include <algorithm>

namespace corvanta {

RecentGrams RecentGrams::with(const std::vector<Step> &steps) const
{
    const std::span<const Entry> before = all();
    auto entries = std::make_shared<std::vector<Entry>>();
    entries->reserve(before.size() + steps.size());
    size_t kept = 0;
    size_t step = 0;
    while (kept < before.size() || step < steps.size()) {
        if (step == steps.size() ||
            (kept < before.size() && std::pair(before[kept].gram, before[kept].number) <
                                         std::pair(steps[step].gram, steps[step].number))) {
            entries->push_back(before[kept++]);
            continue;
        }
        const quint64 gram = steps[step].gram;
        const quint32 number = steps[step].number;
        const Entry *noted =
            kept < before.size() && before[kept].gram == gram && before[kept].number == number
                ? &before[kept++]
                : nullptr;
        bool leaves = false;
        bool arrives = false;
        for (; step < steps.size() && steps[step].gram == gram && steps[step].number == number;
             ++step)
            (steps[step].arrives ? arrives : leaves) = true;
        // Unnoted, the document is in the list held exactly when it leaves now; it is in the list
        // after the steps exactly when it arrives last.
        const bool inHeld = noted ? !noted->arrived : leaves;
        // Only a difference from the held list is noted, so opposite changes cancel: a document
        // noted as arrived that now leaves has arrives and inHeld both false, and its entry is
        // dropped.
        if (arrives != inHeld)
            entries->push_back({gram, number, arrives});
    }
    RecentGrams next;
    if (!entries->empty())
        next._entries = std::move(entries);
    return next;
}

std::span<const RecentGrams::Entry> RecentGrams::all() const
{
    if (!_entries)
        return {};
    return {_entries->data(), _entries->size()};
}

std::span<const RecentGrams::Entry> RecentGrams::of(quint64 gram) const
{
    const std::span<const Entry> entries = all();
    const auto first =
        std::lower_bound(entries.begin(), entries.end(), gram,
                         [](const Entry &entry, quint64 g) { return entry.gram < g; });
    const auto last = std::upper_bound(
        first, entries.end(), gram, [](quint64 g, const Entry &entry) { return g < entry.gram; });
    return {first, last};
}

RecentGrams::Cursor::Cursor(const PostingList &held, std::span<const Entry> changes)
    : _held(held)
    , _change(changes.data())
    , _changesEnd(changes.data() + changes.size())
{
    settle();
}

// Call only before the end: there _fromChanges is true, and _change would step past _changesEnd.
void RecentGrams::Cursor::next()
{
    if (_fromChanges)
        ++_change;
    else
        _held.next();
    settle();
}

void RecentGrams::Cursor::seek(quint32 number)
{
    if (_atEnd || _current >= number)
        return;
    // Both sides move, whichever gave the current number; settle() then passes over a number found
    // here that has left.
    _held.seek(number);
    _change = std::lower_bound(_change, _changesEnd, number,
                               [](const Entry &entry, quint32 n) { return entry.number < n; });
    settle();
}

// With 3, 7, 9 held and the changes 5 arrived and 7 gone, successive calls stop at 3, 5 and 9.
void RecentGrams::Cursor::settle()
{
    for (;;) {
        // A number that left is passed over with the held list's own; one below the held list's
        // next number was passed already.
        while (_change != _changesEnd && !_change->arrived &&
               (_held.atEnd() || _change->number < *_held))
            ++_change;
        // With the held list at its end, the loop above has passed every leaving entry up to the
        // next arrival, so _change is that arrival or the end.
        if (_held.atEnd()) {
            _atEnd = _change == _changesEnd;
            _current = _atEnd ? 0 : _change->number;
            _fromChanges = true;
            return;
        }
        const quint32 held = *_held;
        if (_change != _changesEnd && _change->number <= held) {
            if (_change->arrived) {
                _current = _change->number;
                _fromChanges = true;
                return;
            }
            // The held list's next number left it.
            ++_change;
            _held.next();
            continue;
        }
        _current = held;
        _fromChanges = false;
        return;
    }
}

} // namespace corvanta
