#include "core/router/app_router.h"

#include "core/router/app_routes.h"
#include "core/router/route_access.h"
#include "core/router/router_session.h"

#include <QPointer>

namespace corvanta {

namespace {

const QString kSplash = QStringLiteral("/splash");
const QString kOnboarding = QStringLiteral("/onboarding");

bool isAuthPage(QStringView path)
{
    return path == u"/login" || path == u"/register" || path == u"/forgot-password" ||
           path == kOnboarding || path == kSplash;
}

} // namespace

std::optional<QString> appRedirect(const RouterSession &session, QStringView path)
{
    if (!session.isInitialized())
        return path == kSplash ? std::nullopt : std::optional(kSplash);
    if (!session.isAuthenticated()) {
        if (!isAuthPage(path) || path == kSplash)
            return kOnboarding;
        return std::nullopt;
    }
    const QStringList roles = sessionRoles(session);
    if (isAuthPage(path))
        return landingPathForRole(roles);
    if (!canAccessRoute(path, roles))
        return fallbackPathForRole(roles);
    return std::nullopt;
}

Router *createAppRouter(RouterSession &session, QObject *parent)
{
    QPointer<RouterSession> guarded(&session);
    auto *router = new Router(
        appRoutes(),
        [guarded](const RouteLocation &location) -> std::optional<QString> {
            if (!guarded)
                return std::nullopt;
            return appRedirect(*guarded, location.path);
        },
        parent);
    router->refreshOn(&session, &RouterSession::changed);
    // Whatever the session's state, the splash page's redirect leads on to the right page; "/"
    // would stay on the error page for a session that is already loaded and signed in.
    router->go(kSplash);
    return router;
}

} // namespace corvanta
