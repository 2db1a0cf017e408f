/*
 * Gives the router a builder for "/inventory" that makes a new InventoryScreen at a match, handing
 * over the queries "filter" and "q", or an empty string for one left out.
 */
#include "features/inventory/inventory_setup.h"

#include "core/router/router.h"
#include "features/inventory/screens/inventory_screen.h"

namespace corvanta {

void setupInventory(Router &router, AppContext &)
{
    router.setPage(
        QStringLiteral("/inventory"), [](const RouteMatch &match, RouteContext &context) {
            return new InventoryScreen(*context.app, context.router,
                                       match.location.queryValue(u"filter").value_or(QString()),
                                       match.location.queryValue(u"q").value_or(QString()));
        });
}

} // namespace corvanta
