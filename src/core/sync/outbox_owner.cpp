/*
 * Hands the local database to the user signing in: unowned rows are assigned first, then another
 * user's sent data is cleared, then the new owner is recorded.
 */
#include "core/sync/outbox_owner.h"

#include "core/db/app_database.h"
#include "core/platform/preferences.h"

#include <QCoroFuture>

namespace corvanta {

namespace {
const QString kOwnerKey = QStringLiteral("outbox_owner_user_id");
}

QCoro::Task<> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences)
{
    const std::optional<QString> owner = preferences.getString(kOwnerKey);
    QPointer<Preferences> prefs(&preferences);
    // This reads the recorded owner, so it must run before the key is overwritten.
    co_await adoptUnownedRows(userId, database, preferences);
    // A sale that was made is never thrown away because someone else signed in.
    if (owner && *owner != userId)
        co_await database.clearAllButUnsent();
    // Written last: if an earlier step throws, the old owner stays recorded and the next claim
    // clears again.
    if (prefs)
        prefs->setString(kOwnerKey, userId);
}

QFuture<int> adoptUnownedRows(const QString &userId, AppDatabase &database,
                              const Preferences &preferences)
{
    return database.adoptUnownedRows(preferences.getString(kOwnerKey).value_or(userId));
}

} // namespace corvanta
