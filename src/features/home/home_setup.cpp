/*
 * Binds the "/home" route to a factory that builds a new HomeScreen from the app and router in its
 * context.
 */
#include "features/home/home_setup.h"

#include "core/router/router.h"
#include "features/home/screens/home_screen.h"

namespace corvanta {

void setupHome(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/home"), [](const RouteMatch &, RouteContext &context) {
        return new HomeScreen(*context.app, context.router);
    });
}

} // namespace corvanta
