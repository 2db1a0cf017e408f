#pragma once

namespace corvanta {

class DbConnection;

inline constexpr int kSchemaVersion = 9;

// Brings a freshly opened file to the current schema: a new file gets every table, an older one
// is upgraded step by step. Runs in one transaction, so a failed upgrade leaves the file as it was.
void migrateSchema(DbConnection &connection);

} // namespace corvanta
