/*
 * Builds the application's route table and answers whether a path belongs to it. Each entry joins
 * a path pattern, a page title and the name of the shell around the page, which is empty for the
 * splash and signed-out pages. Because the membership test reads the same table, a route added
 * there is also accepted by isAppRoutePath(), and so by returnToOf() as a return target.
 */
#include "core/router/app_routes.h"

#include <algorithm>

namespace corvanta {

namespace {

// The empty shell name leaves the page outside the app frame.
RouteDefinition alone(const char16_t *path, const char16_t *title)
{
    return {QString::fromUtf16(path), QString::fromUtf16(title), QString()};
}

RouteDefinition inShell(const char16_t *path, const char16_t *title)
{
    return {QString::fromUtf16(path), QString::fromUtf16(title), kAppShell};
}

QList<RouteDefinition> buildAppRoutes()
{
    // Order matters where a placeholder could take a fixed word: placed below "/purchases/:id",
    // "/purchases/new" would be read as a purchase with the id "new".
    return {
        alone(u"/splash", u"Corvanta"),
        alone(u"/onboarding", u"Welcome"),
        alone(u"/login", u"Sign in"),
        alone(u"/register", u"Create account"),
        alone(u"/forgot-password", u"Reset password"),

        inShell(u"/home", u"Home"),
        inShell(u"/pos", u"Point of sale"),
        inShell(u"/products", u"Products"),
        inShell(u"/products/new", u"New product"),
        inShell(u"/products/:id/edit", u"Edit product"),
        inShell(u"/market-prices", u"Market prices"),
        inShell(u"/promotions", u"Promotions"),
        inShell(u"/custom-barcodes", u"Custom barcodes"),
        inShell(u"/inventory", u"Inventory"),
        inShell(u"/sales", u"Sales"),
        inShell(u"/sales/:id", u"Sale"),
        inShell(u"/reports", u"Reports"),
        inShell(u"/reports/product-sales", u"Product sales"),
        inShell(u"/expenses", u"Expenses"),
        inShell(u"/purchases", u"Purchases"),
        inShell(u"/purchases/new", u"New purchase"),
        inShell(u"/purchases/:id", u"Purchase"),
        inShell(u"/purchases/:id/pay", u"Purchase payment"),
        inShell(u"/suppliers", u"Suppliers"),
        inShell(u"/suppliers/:id", u"Supplier"),
        inShell(u"/customers", u"Customers"),
        inShell(u"/customers/:id", u"Customer"),
        inShell(u"/activity", u"Activity"),
        inShell(u"/profile", u"Profile"),
        inShell(u"/support", u"Support"),
        inShell(u"/support/:id", u"Support ticket"),
        inShell(u"/settings", u"Settings"),
        inShell(u"/settings/stores", u"Stores"),
        inShell(u"/settings/users", u"Users"),
        inShell(u"/settings/printers", u"Printers"),
        inShell(u"/settings/section/:id", u"Settings"),
    };
}

} // namespace

const QList<RouteDefinition> &appRoutes()
{
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // returned reference.
    static const QList<RouteDefinition> routes = buildAppRoutes();
    return routes;
}

bool isAppRoutePath(QStringView path)
{
    const QList<RouteDefinition> &routes = appRoutes();
    // One match is enough, so the table's order plays no part here; "/sales/12" is found through
    // "/sales/:id".
    return std::any_of(routes.begin(), routes.end(), [path](const RouteDefinition &route) {
        return matchRoutePattern(route.path, path).has_value();
    });
}

} // namespace corvanta
