#include "features/products/products_setup.h"

#include "core/router/router.h"
#include "features/products/screens/products_screen.h"

namespace corvanta {

void setupProducts(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/products"), [](const RouteMatch &match, RouteContext &context) {
        const QString status = match.location.queryValue(u"status").value_or(QStringLiteral("all"));
        return new ProductsScreen(*context.app, context.router, status);
    });
}

} // namespace corvanta
