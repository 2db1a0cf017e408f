#include "features/printers/printers_setup.h"

#include "core/router/router.h"
#include "features/printers/screens/settings_printers_screen.h"

namespace corvanta {

void setupPrinters(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/settings/printers"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new SettingsPrintersScreen(*context.app, &context.router);
                   });
}

} // namespace corvanta
