#pragma once

#include "core/db/sql_assignments.h"

#include <QFlags>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

namespace corvanta {

enum class DbTable : quint8 {
    outbox = 0x1,
    productCache = 0x2,
    listCache = 0x4,
};
Q_DECLARE_FLAGS(DbTables, DbTable)
Q_DECLARE_OPERATORS_FOR_FLAGS(DbTables)

// The one SQLite connection of a database, used only on the database thread. It opens the file at
// the first statement (creating or upgrading the schema), keeps prepared statements by their text
// and remembers which tables the current task wrote, so that watchers can be told afterwards.
class DbConnection
{
public:
    enum class InsertMode { plain, replace };
    // How far a commit must reach before it returns. `refillable` is for caches the backend can
    // fill again: their commits skip the sync of the log, and a crash or power cut may lose the
    // latest of them whole (never part of one, never an earlier synced commit), which the next sync
    // refills.
    enum class Durability { synced, refillable };

    DbConnection(QString path, QString connectionName);
    ~DbConnection();
    DbConnection(const DbConnection &) = delete;
    DbConnection &operator=(const DbConnection &) = delete;

    // Opens the file, if not yet open, and brings its tables up to date. Statements do it
    // themselves; a caller that opens another connection to the file does it first.
    void ensureOpen();
    // Runs a statement without parameters (schema changes, pragmas).
    void execute(const QString &sql);
    // Runs a statement with bound values and reads every row with `read`.
    template <typename Read>
    auto select(const QString &sql, const QVariantList &values, Read read)
    {
        QList<decltype(read(std::declval<const QSqlQuery &>()))> rows;
        forEachRow(sql, values, [&](const QSqlQuery &query) { rows.append(read(query)); });
        return rows;
    }
    // Runs a statement with bound values and hands every row to `visit` as it is read, without
    // keeping it.
    template <typename Visit>
    void forEachRow(const QString &sql, const QVariantList &values, Visit visit)
    {
        QSqlQuery &query = run(sql, values);
        while (query.next())
            visit(std::as_const(query));
        query.finish();
    }
    // Runs a write with bound values and marks its table as changed; gives the rows affected.
    int write(DbTable table, const QString &sql, const QVariantList &values);
    // A text in UTF-8 as a value for a parameter written `CAST(? AS TEXT)`: in a file that stores
    // UTF-8, as SQLite makes them, it is stored as it is, where a QString would go to UTF-16 and
    // SQLite would turn it back.
    QVariant utf8Text(const QByteArray &utf8);
    // Whether the file stores its texts in UTF-8.
    bool storesUtf8();
    // Inserts the given columns; gives the new row id.
    qint64 insert(DbTable table, const SqlAssignments &columns,
                  InsertMode mode = InsertMode::plain);
    // Updates the given columns of the rows matching `where`.
    int update(DbTable table, const SqlAssignments &columns, const QString &where,
               const QVariantList &whereValues);

    void begin(Durability durability = Durability::synced);
    void commit();
    void rollback();

    // The tables written since the last call.
    DbTables takeTouched();

    static QString tableName(DbTable table);

private:
    QSqlQuery &run(const QString &sql, const QVariantList &values);
    // Runs a statement that reads nothing, prepared once.
    void step(const QString &sql);
    void restoreSync() noexcept;

    QString _path;
    QString _name;
    QSqlDatabase _db;
    QHash<QString, QSqlQuery> _statements;
    // Whether the file stores its texts in UTF-8; read when first needed.
    std::optional<bool> _storesUtf8;
    DbTables _touched;
    bool _syncRelaxed = false;
};

// Rolls back unless committed: a task that throws half-way leaves nothing behind.
class DbTransaction
{
public:
    explicit DbTransaction(DbConnection &connection,
                           DbConnection::Durability durability = DbConnection::Durability::synced)
        : _connection(connection)
    {
        _connection.begin(durability);
    }
    ~DbTransaction()
    {
        if (!_committed)
            _connection.rollback();
    }
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    void commit()
    {
        _connection.commit();
        _committed = true;
    }

private:
    DbConnection &_connection;
    bool _committed = false;
};

} // namespace corvanta
