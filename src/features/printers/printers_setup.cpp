/*
 * Plugs the printers feature into the application through two factories, one for a card and one
 * for a page.
 */
#include "features/printers/printers_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/printers/screens/settings_printers_screen.h"
#include "features/printers/widgets/printers_card.h"

namespace corvanta {

void setupPrinters(Router &router, AppContext &app)
{
    // The factory holds a reference to app, so the context must outlive its calls.
    app.makePrintersCard = [&app](bool wide) { return new PrintersCard(app, wide); };
    router.setPage(QStringLiteral("/settings/printers"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new SettingsPrintersScreen(*context.app, &context.router);
                   });
}

} // namespace corvanta
