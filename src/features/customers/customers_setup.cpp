#include "features/customers/customers_setup.h"

#include "core/router/router.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/screens/customers_screen.h"

namespace corvanta {

void setupCustomers(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/customers"), [](const RouteMatch &, RouteContext &context) {
        return new CustomersScreen(*context.app, context.router);
    });
    router.setPage(QStringLiteral("/customers/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       return new CustomerDetailScreen(*context.app, context.router,
                                                       match.param(QStringLiteral("id")));
                   });
}

} // namespace corvanta
