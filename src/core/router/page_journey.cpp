/*
 * Classifies each arrival at a new location as back, deeper or lateral by asking backTargetFor()
 * whether one of the two pages is the other's parent.
 */
#include "core/router/page_journey.h"

#include "core/router/back_targets.h"
#include "core/router/route_location.h"

namespace corvanta {

namespace {

bool isParentOf(const QString &parent, const QString &child)
{
    const std::optional<QString> target = backTargetFor(child);
    return target && RouteLocation::parse(*target).path == RouteLocation::parse(parent).path;
}

} // namespace

void PageJourney::arriveAt(const QString &location)
{
    // Arriving at the same location again keeps the earlier move.
    if (_current == location)
        return;
    _move = _current ? classify(*_current, location) : PageMove::lateral;
    _current = location;
}

PageMove PageJourney::classify(const QString &from, const QString &to)
{
    // Going from "/sales/12" to "/sales" is back; the reverse is deeper.
    if (isParentOf(to, from))
        return PageMove::back;
    if (isParentOf(from, to))
        return PageMove::deeper;
    return PageMove::lateral;
}

} // namespace corvanta
