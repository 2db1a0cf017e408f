/*
 * Decides whether to ask about other users' waiting rows, and on a yes reassigns them in the
 * database before asking the engine to send.
 */
#include "core/sync/outbox_handover.h"

#include "core/db/app_database.h"
#include "core/sync/sync_engine.h"

#include <QCoroFuture>

namespace corvanta {

std::optional<int> outboxHandoverQuestion(const UserInfo &user, int rowsOfOthers)
{
    if (rowsOfOthers <= 0 || !user.hasAnyRole({Role::owner, Role::admin}))
        return std::nullopt;
    return rowsOfOthers;
}

QCoro::Task<> takeOverOutbox(QString userId, AppDatabase &database, QPointer<SyncEngine> engine)
{
    if (!engine || engine->sessionUser() != userId)
        co_return;
    co_await database.takeOverPendingRows(userId);
    // The engine may have been destroyed while the database worked.
    if (engine)
        engine->requestDrain();
}

} // namespace corvanta
