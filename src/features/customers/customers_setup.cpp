/*
 * Connects the customer screens to the router and fills in the app's hook for the payment sheet.
 * The page factories run when a route is opened and take the app from the route's context, while
 * the hook keeps a reference to the `app` passed here.
 */
#include "features/customers/customers_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/customers/screens/customer_detail_screen.h"
#include "features/customers/screens/customers_screen.h"
#include "features/customers/widgets/receive_payment_sheet.h"

namespace corvanta {

void setupCustomers(Router &router, AppContext &app)
{
    router.setPage(QStringLiteral("/customers"), [](const RouteMatch &, RouteContext &context) {
        return new CustomersScreen(*context.app, context.router);
    });
    router.setPage(QStringLiteral("/customers/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       // For "/customers/42" the `id` parameter is "42".
                       return new CustomerDetailScreen(*context.app, context.router,
                                                       match.param(QStringLiteral("id")));
                   });
    // The hook opens the sheet without naming a customer.
    app.showReceivePaymentSheet = [&app](QWidget *parent) {
        return corvanta::showReceivePaymentSheet(parent, app, std::nullopt);
    };
}

} // namespace corvanta
