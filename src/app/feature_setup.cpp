/*
 * Passes the same router and context to one feature setup after another, in a fixed order. An
 * exception from one of them skips the setups after it and travels up through the CorvantaApp
 * constructor to bootstrap(), which then shows the error view.
 */
#include "app/feature_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/activity/activity_setup.h"
#include "features/auth/sign_in_pages.h"
#include "features/customers/customers_setup.h"
#include "features/expenses/expenses_setup.h"
#include "features/home/home_setup.h"
#include "features/inventory/inventory_setup.h"
#include "features/pos/pos_setup.h"
#include "features/printers/printers_setup.h"
#include "features/products/products_setup.h"
#include "features/profile/profile_setup.h"
#include "features/promotions/promotions_setup.h"
#include "features/purchases/purchases_setup.h"
#include "features/reports/reports_setup.h"
#include "features/sales/sales_setup.h"
#include "features/settings/settings_setup.h"
#include "features/support/support_setup.h"

namespace corvanta {

// CorvantaApp calls this before it creates the RouterView, so the pages are registered by then. It
// assigns app.rootWindow only later, so a setup must not count on finding it set here.
void setupFeatures(Router &router, AppContext &app)
{
    registerSignInPages(router, app);
    setupProfile(router, app);
    setupPos(router, app);
    setupPrinters(router, app);
    setupProducts(router, app);
    setupPromotions(router, app);
    setupInventory(router, app);
    setupPurchases(router, app);
    setupCustomers(router, app);
    setupExpenses(router, app);
    setupSales(router, app);
    setupReports(router, app);
    setupActivity(router, app);
    setupHome(router, app);
    setupSupport(router, app);
    setupSettings(router, app);
}

} // namespace corvanta
