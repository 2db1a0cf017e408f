#pragma once

#include <QString>

#include <QCoroTask>

namespace corvanta {

class AppDatabase;
class Preferences;

// The local database holds the data of one user at a time, recorded in "outbox_owner_user_id".
// When another user signs in, the previous user's catalogue, cached lists and sent rows are
// dropped; rows the backend does not have yet stay and are still sent, each for its own store.
// Completes once the new owner is recorded.
QCoro::Task<> claimOutboxFor(QString userId, AppDatabase &database, Preferences &preferences);

} // namespace corvanta
