#pragma once

#include "domain/role.h"

#include <QList>
#include <QObject>

#include <optional>

namespace corvanta {

// What the router reads of the signed-in session. The session object implements it and emits
// changed() after every change, which re-runs the router's redirect.
class RouterSession : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // False until the saved session has been loaded.
    virtual bool isInitialized() const = 0;
    // A token is present and has not expired.
    virtual bool isAuthenticated() const = 0;
    // The signed-in user's roles, or nothing while no user is loaded.
    virtual std::optional<QList<Role>> userRoles() const = 0;

Q_SIGNALS:
    void changed();
};

} // namespace corvanta
