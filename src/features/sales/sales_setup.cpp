/*
 * Registers the routes of the sales list and of a single sale. Each factory builds a new screen
 * from the RouteContext it receives when called, not from the AppContext given to setupSales().
 */
#include "features/sales/sales_setup.h"

#include "core/router/router.h"
#include "features/sales/screens/sale_detail_screen.h"
#include "features/sales/screens/sales_screen.h"

namespace corvanta {

void setupSales(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/sales"), [](const RouteMatch &match, RouteContext &context) {
        return new SalesScreen(*context.app, context.router,
                               match.location.queryValue(u"date").value_or(QString()));
    });
    // Search and status stay when another period of the list is asked for.
    router.keepPageAcrossQueries(QStringLiteral("/sales"));
    // The last path segment becomes the sale's id: "/sales/42" opens the sale "42".
    router.setPage(QStringLiteral("/sales/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       return new SaleDetailScreen(*context.app, context.router,
                                                   match.param(QStringLiteral("id")));
                   });
}

} // namespace corvanta
