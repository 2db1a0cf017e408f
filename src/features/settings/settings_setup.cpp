#include "features/settings/settings_setup.h"

#include "core/router/router.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/screens/settings_section_screen.h"
#include "features/settings/screens/settings_stores_screen.h"
#include "features/settings/screens/settings_users_screen.h"
#include "features/settings/widgets/manage_security_pin_dialog.h"

namespace corvanta {

namespace {

SettingsActions actionsFor(RouteContext &context, const std::function<void(QWidget *)> &editProfile)
{
    AppContext *app = context.app;
    Router *router = &context.router;
    return {editProfile, [app](QWidget *screen) { showSecurityPinDialog(screen, *app); },
            // Settings pages replace one another; none is stacked on the settings page.
            [router](const QString &location) { router->go(location); }};
}

} // namespace

void setupSettings(Router &router, AppContext &, std::function<void(QWidget *)> editProfile)
{
    router.setPage(QStringLiteral("/settings/stores"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new SettingsStoresScreen(*context.app, context.router);
                   });
    router.setPage(QStringLiteral("/settings/users"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new SettingsUsersScreen(*context.app, context.router);
                   });
    router.setPage(QStringLiteral("/settings/section/:id"), [editProfile](const RouteMatch &match,
                                                                          RouteContext &context) {
        return new SettingsSectionScreen(*context.app, actionsFor(context, editProfile),
                                         match.param(QStringLiteral("id")));
    });
    router.setPage(QStringLiteral("/settings"),
                   [editProfile](const RouteMatch &, RouteContext &context) {
                       return new SettingsScreen(*context.app, actionsFor(context, editProfile));
                   });
}

} // namespace corvanta
