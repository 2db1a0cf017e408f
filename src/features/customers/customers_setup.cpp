#include "features/customers/customers_setup.h"

#include "core/router/router.h"
#include "features/customers/screens/customers_screen.h"

namespace corvanta {

void setupCustomers(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/customers"), [](const RouteMatch &, RouteContext &context) {
        return new CustomersScreen(*context.app, context.router);
    });
}

} // namespace corvanta
