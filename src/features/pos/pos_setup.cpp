#include "features/pos/pos_setup.h"

#include "core/router/router.h"
#include "features/pos/screens/pos_screen.h"

namespace corvanta {

void setupPos(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/pos"), [](const RouteMatch &match, RouteContext &context) {
        const std::optional<QString> addBarcode = match.location.queryValue(u"addBarcode");
        return new PosScreen(*context.app, &context.router, addBarcode);
    });
}

} // namespace corvanta
