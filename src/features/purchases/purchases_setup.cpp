#include "features/purchases/purchases_setup.h"

#include "core/router/router.h"
#include "features/purchases/screens/purchases_screen.h"

namespace corvanta {

void setupPurchases(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/purchases"), [](const RouteMatch &, RouteContext &context) {
        return new PurchasesScreen(*context.app, context.router);
    });
}

} // namespace corvanta
