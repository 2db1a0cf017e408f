/*
 * Waits until the session has taken over the sign-in answer before giving the landing path for its
 * roles.
 */
#include "features/auth/utils/session_start.h"

#include "core/providers/auth_provider.h"
#include "core/router/route_access.h"

namespace corvanta {

QCoro::Task<QString> startSession(AuthProvider &auth, SignInResult result)
{
    const QStringList roles = roleWires(result.user.roles());
    co_await auth.setAuth(result.token, result.user, result.stores);
    co_return landingPathForRole(roles);
}

} // namespace corvanta
