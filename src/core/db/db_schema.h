#pragma once

#include <QString>

namespace corvanta {

class DbConnection;

inline constexpr int kSchemaVersion = 10;

// The outbox's tallies group its rows by kind, store, status and quarter of an hour of
// `created_at`: a shop day starts on such a quarter in every time zone of the shop clock.
inline constexpr int kTallySeconds = 900;

// The SQL of an amount column in whole cents, rounded half away from zero as amounts are.
QString centsOf(const QString &column);

// Brings a freshly opened file to the current schema: a new file gets every table, an older one
// is upgraded step by step. Runs in one transaction, so a failed upgrade leaves the file as it was.
void migrateSchema(DbConnection &connection);

} // namespace corvanta
