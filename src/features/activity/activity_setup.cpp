/*
 * Gives the router a builder that creates the activity screen from the route's own context, not
 * from setup's AppContext.
 */
#include "features/activity/activity_setup.h"

#include "core/router/router.h"
#include "features/activity/screens/activity_screen.h"

namespace corvanta {

void setupActivity(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/activity"), [](const RouteMatch &, RouteContext &context) {
        return new ActivityScreen(*context.app, context.router);
    });
}

} // namespace corvanta
