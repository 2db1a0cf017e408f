/*
 * Connects the profile feature to the rest of the program through a page route and a dialog hook.
 */
#include "features/profile/profile_setup.h"

#include "core/app_context.h"
#include "core/router/router.h"
#include "features/profile/screens/profile_screen.h"
#include "features/profile/widgets/change_email_dialog.h"
#include "features/profile/widgets/edit_profile_dialog.h"

namespace corvanta {

void setupProfile(Router &router, AppContext &app)
{
    router.setPage(QStringLiteral("/profile"), [](const RouteMatch &, RouteContext &context) {
        // The dialogs' callbacks keep this pointer by value, because the route context is only a
        // parameter of this call.
        AppContext *services = context.app;
        return new ProfileScreen(
            *services, {[services](QWidget *screen) { showEditProfileDialog(screen, *services); },
                        [services](QWidget *screen) { showChangeEmailDialog(screen, *services); }});
    });
    // The hook holds app by reference and is stored in app itself.
    app.showEditProfileDialog = [&app](QWidget *parent) {
        return corvanta::showEditProfileDialog(parent, app);
    };
}

} // namespace corvanta
