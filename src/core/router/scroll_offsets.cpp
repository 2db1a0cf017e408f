/*
 * Keeps the offsets in one list ordered by age, so a linear search finds a location and trimming
 * from the front forgets the one saved longest ago.
 */
#include "core/router/scroll_offsets.h"

#include <algorithm>

namespace corvanta {

void ScrollOffsets::save(const QString &location, int offset)
{
    _entries.removeIf([&location](const auto &entry) { return entry.first == location; });
    _entries.append({location, std::max(offset, 0)});
    while (_entries.size() > kCapacity)
        _entries.removeFirst();
}

std::optional<int> ScrollOffsets::offsetFor(const QString &location) const
{
    for (const auto &[key, offset] : _entries) {
        if (key == location)
            return offset;
    }
    return std::nullopt;
}

} // namespace corvanta
