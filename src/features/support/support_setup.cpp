/*
 * Binds two paths to factories that build a new screen on each call. The factories take the app
 * context and router from the route's context and capture nothing, so the second parameter of
 * setupSupport stays unnamed.
 */
#include "features/support/support_setup.h"

#include "core/router/router.h"
#include "features/support/screens/support_screen.h"
#include "features/support/screens/support_ticket_screen.h"

namespace corvanta {

void setupSupport(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/support"), [](const RouteMatch &, RouteContext &context) {
        return new SupportScreen(*context.app, context.router);
    });
    router.setPage(QStringLiteral("/support/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       return new SupportTicketScreen(*context.app, context.router,
                                                      match.param(QStringLiteral("id")));
                   });
}

} // namespace corvanta
