/*
 * Wraps a page factory so that each page it builds sits in a ScrollMemory.
 */
#include "core/router/transitions.h"

#include "core/router/router.h"
#include "core/router/scroll_memory.h"

namespace corvanta {

PageFactory shellPage(PageFactory content)
{
    return [content = std::move(content)](const RouteMatch &match,
                                          RouteContext &context) -> QWidget * {
        const QString key = match.fullLocation();
        const PageJourney &journey = context.router.journey();
        // Both conditions must hold: during a back move, a page built for another location gets no
        // restore.
        const bool restore = journey.move() == PageMove::back && journey.isArriving(key);
        return new ScrollMemory(key, restore, context.router.scrollOffsets(),
                                content(match, context));
    };
}

} // namespace corvanta
