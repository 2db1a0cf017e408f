#pragma once

#include <QFuture>
#include <QString>

#include <QCoroTask>

namespace corvanta {

class AppDatabase;
class Preferences;

// The local database holds the data of one user at a time, recorded in "outbox_owner_user_id".
// When another user signs in, the previous user's catalogue, cached lists and sent rows are
// dropped; rows the backend does not have yet stay and wait for the user who queued them.
// Completes once the new owner is recorded.
QCoro::Task<> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences);

// Rows queued before each row recorded its user become the user's the database was recorded for
// (who was signed in when they were queued), or, when none was recorded, `userId`'s, whose
// session is beginning. Issued at once: statements issued afterwards see it.
QFuture<int> adoptUnownedRows(const QString &userId, AppDatabase &database,
                              const Preferences &preferences);

} // namespace corvanta
