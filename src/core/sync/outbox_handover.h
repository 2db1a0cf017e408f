#pragma once

#include "domain/user_info.h"

#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

class AppDatabase;
class SyncEngine;

// Rows that other users queued on this device wait for them. After a sign-in an owner or an admin
// may send them on under their own account instead, once they said yes to a question that names
// how many; everyone else leaves them to their users.

// How many rows the question names; none when there is nothing to ask: no row of another user
// waits, or `user` is neither an owner nor an admin.
std::optional<int> outboxHandoverQuestion(const UserInfo &user, int rowsOfOthers);

// The answer yes: every row that waits for another user becomes `userId`'s and is sent now.
// Nothing happens when `userId` is no longer the engine's session user.
QCoro::Task<> takeOverOutbox(QString userId, AppDatabase &database, QPointer<SyncEngine> engine);

} // namespace corvanta
