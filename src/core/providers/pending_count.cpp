/*
 * Passes on the value and changes of a database watch that counts pending outbox rows, asking for
 * the user id through a callback so that a refresh can follow a new sign-in.
 */
#include "core/providers/pending_count.h"

#include "core/app_context.h"
#include "core/db/app_database.h"
#include "core/providers/auth_provider.h"

#include <QPointer>

namespace corvanta {

PendingCount::PendingCount(const AppContext &app, QObject *parent)
    : QObject(parent)
{
    if (!app.database)
        return;
    const QPointer<const AuthProvider> auth(app.auth);
    _count = app.database->watchPendingCountOf(
        [auth]() -> std::optional<QString> {
            // A deleted auth provider counts as nobody signed in.
            if (!auth || !auth->user())
                return std::nullopt;
            return auth->user()->id;
        },
        this);
    connect(_count, &DbWatchBase::changed, this, &PendingCount::changed);
    // Another user signs in without a change of the outbox.
    if (auth)
        connect(auth, &AuthProvider::changed, _count, &DbWatchBase::refresh);
}

std::optional<int> PendingCount::value() const
{
    return _count ? _count->value() : std::nullopt;
}

} // namespace corvanta
