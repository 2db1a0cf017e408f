/*
 * Gives the router a page factory for each of two paths; the factories capture nothing and take
 * the app from the route context when a page is made.
 */
#include "features/promotions/promotions_setup.h"

#include "core/router/router.h"
#include "features/promotions/screens/market_prices_screen.h"
#include "features/promotions/screens/promotions_screen.h"

namespace corvanta {

void setupPromotions(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/promotions"), [](const RouteMatch &, RouteContext &context) {
        return new PromotionsScreen(*context.app, context.router);
    });
    router.setPage(QStringLiteral("/market-prices"), [](const RouteMatch &, RouteContext &context) {
        return new MarketPricesScreen(*context.app);
    });
}

} // namespace corvanta
