/*
 * Registers the page factories for the settings routes; each builds a new screen from the
 * RouteContext it is given. The two screens that offer actions get them as callbacks from
 * actionsFor, so they are not handed the router itself.
 */
#include "features/settings/settings_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/settings/screens/settings_screen.h"
#include "features/settings/screens/settings_section_screen.h"
#include "features/settings/screens/settings_stores_screen.h"
#include "features/settings/screens/settings_users_screen.h"
#include "features/settings/widgets/manage_security_pin_dialog.h"

namespace corvanta {

namespace {

SettingsActions actionsFor(RouteContext &context)
{
    // The callbacks capture these pointers and not the context, since they run after this call and
    // must not depend on the RouteContext still being there.
    AppContext *app = context.app;
    Router *router = &context.router;
    // Stays empty if the app supplies no dialog, so a screen has to test it before calling; an
    // empty std::function throws.
    std::function<void(QWidget *)> editProfile;
    if (app->showEditProfileDialog)
        editProfile = [open = app->showEditProfileDialog](QWidget *screen) { open(screen); };
    return {editProfile, [app](QWidget *screen) { showSecurityPinDialog(screen, *app); },
            // Settings pages replace one another; none is stacked on the settings page.
            [router](const QString &location) { router->go(location); }};
}

} // namespace

void setupSettings(Router &router, AppContext &)
{
    router.setPage(QStringLiteral("/settings/stores"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new SettingsStoresScreen(*context.app, context.router);
                   });
    router.setPage(QStringLiteral("/settings/users"),
                   [](const RouteMatch &, RouteContext &context) {
                       return new SettingsUsersScreen(*context.app, context.router);
                   });
    router.setPage(QStringLiteral("/settings/section/:id"),
                   [](const RouteMatch &match, RouteContext &context) {
                       return new SettingsSectionScreen(*context.app, actionsFor(context),
                                                        match.param(QStringLiteral("id")));
                   });
    router.setPage(QStringLiteral("/settings"), [](const RouteMatch &, RouteContext &context) {
        return new SettingsScreen(*context.app, actionsFor(context));
    });
}

} // namespace corvanta
