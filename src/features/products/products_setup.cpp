/*
 * Ties the catalogue's paths to the screens that show them. Each handler takes what its screen
 * needs from the matched location and creates the screen with the app and router of the route
 * context. The handlers capture nothing, so they do not depend on the arguments of the setup call.
 */
#include "features/products/products_setup.h"

#include "core/router/router.h"
#include "features/products/screens/custom_barcodes_screen.h"
#include "features/products/screens/product_edit_screen.h"
#include "features/products/screens/product_new_screen.h"
#include "features/products/screens/products_screen.h"

namespace corvanta {

void setupProducts(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/products"), [](const RouteMatch &match, RouteContext &context) {
        // Only a missing status becomes "all"; any other text is passed on to the screen
        // unchecked.
        const QString status = match.location.queryValue(u"status").value_or(QStringLiteral("all"));
        return new ProductsScreen(*context.app, context.router, status);
    });
    router.setPage(QStringLiteral("/products/new"),
                   [](const RouteMatch &match, RouteContext &context) {
                       return new ProductNewScreen(*context.app, context.router,
                                                   {match.location.queryValue(u"barcode"),
                                                    match.location.queryValue(u"clone")});
                   });
    router.setPage(QStringLiteral("/products/:id/edit"),
                   [](const RouteMatch &match, RouteContext &context) {
                       // The id is the path segment itself: "/products/42/edit" gives "42".
                       return new ProductEditScreen(*context.app, context.router,
                                                    match.params.value(QStringLiteral("id")));
                   });
    router.setPage(QStringLiteral("/custom-barcodes"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new CustomBarcodesScreen(*context.app, &context.router);
                   });
}

} // namespace corvanta
