#pragma once

#include "core/router/router_session.h"

namespace corvanta::test {

// A session whose state the test sets; changed() goes out only when the test says so.
class FakeRouterSession : public RouterSession
{
public:
    bool initialized = true;
    bool authenticated = false;
    std::optional<QList<Role>> roles;

    bool isInitialized() const override { return initialized; }
    bool isAuthenticated() const override { return authenticated; }
    std::optional<QList<Role>> userRoles() const override { return roles; }

    void signIn(QList<Role> userRoles)
    {
        authenticated = true;
        roles = std::move(userRoles);
        Q_EMIT changed();
    }
    void signOut()
    {
        authenticated = false;
        roles.reset();
        Q_EMIT changed();
    }
};

} // namespace corvanta::test
