#pragma once

#include "core/router/router_session.h"

namespace corvanta {

class AuthProvider;

// The session as the router reads it, announcing every change of the session.
class AuthRouterSession final : public RouterSession
{
    Q_OBJECT

public:
    explicit AuthRouterSession(const AuthProvider &auth, QObject *parent = nullptr);

    bool isInitialized() const override;
    bool isAuthenticated() const override;
    std::optional<QList<Role>> userRoles() const override;

private:
    const AuthProvider &_auth;
};

} // namespace corvanta
