#include "features/profile/profile_setup.h"

#include "core/router/router.h"
#include "features/profile/screens/profile_screen.h"

namespace corvanta {

void setupProfile(Router &router, AppContext &app)
{
    Q_UNUSED(app);
    router.setPage(QStringLiteral("/profile"), [](const RouteMatch &, RouteContext &context) {
        return new ProfileScreen(*context.app, {});
    });
}

} // namespace corvanta
