/*
 * Answers the router's session questions by reading AuthProvider at each call, so no copy can go
 * stale. The provider is held by reference and must outlive this object.
 */
#include "app/auth_router_session.h"

#include "core/providers/auth_provider.h"

namespace corvanta {

AuthRouterSession::AuthRouterSession(const AuthProvider &auth, QObject *parent)
    : RouterSession(parent)
    , _auth(auth)
{
    connect(&auth, &AuthProvider::changed, this, &RouterSession::changed);
}

bool AuthRouterSession::isInitialized() const
{
    return _auth.isInitialized();
}

bool AuthRouterSession::isAuthenticated() const
{
    return _auth.isAuthenticated();
}

std::optional<QList<Role>> AuthRouterSession::userRoles() const
{
    // No user gives nullopt, which stays distinct from a user with an empty role list.
    if (!_auth.user())
        return std::nullopt;
    return _auth.user()->roles();
}

} // namespace corvanta
