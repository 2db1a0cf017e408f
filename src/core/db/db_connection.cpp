#include "core/db/db_connection.h"

#include "core/db/database_error.h"
#include "core/db/db_schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QStandardPaths>

#include <mutex>

namespace corvanta {

namespace {

const QString kFullSync = QStringLiteral("PRAGMA synchronous = FULL");
const QString kRelaxedSync = QStringLiteral("PRAGMA synchronous = NORMAL");

QString errorText(const QString &what, const QSqlError &error)
{
    return what + QLatin1String(": ") + error.text();
}

// SQLite's folder for temporary files is process-wide; it is set once, before the first file
// needs one. The path is the platform's own, quoted as an SQL literal because pragmas take no
// parameters.
void setTemporaryFolderOnce(QSqlDatabase &db)
{
    static std::once_flag once;
    std::call_once(once, [&db] {
        QString folder = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        folder.replace(u'\'', QLatin1String("''"));
        QSqlQuery query(db);
        query.exec(QLatin1String("PRAGMA temp_store_directory = '") + folder + u'\'');
    });
}

} // namespace

DbConnection::DbConnection(QString path, QString connectionName)
    : _path(std::move(path))
    , _name(std::move(connectionName))
{}

DbConnection::~DbConnection()
{
    _statements.clear();
    if (_db.isValid()) {
        _db.close();
        _db = QSqlDatabase();
        QSqlDatabase::removeDatabase(_name);
    }
}

QString DbConnection::tableName(DbTable table)
{
    switch (table) {
    case DbTable::outbox:
        return QStringLiteral("sales_outbox");
    case DbTable::productCache:
        return QStringLiteral("product_cache");
    case DbTable::listCache:
        return QStringLiteral("list_cache");
    }
    return {};
}

void DbConnection::ensureOpen()
{
    if (_db.isOpen())
        return;
    if (!_db.isValid())
        _db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), _name);
    QDir().mkpath(QFileInfo(_path).absolutePath());
    _db.setDatabaseName(_path);
    if (!_db.open())
        throw DatabaseError(errorText(QStringLiteral("cannot open ") + _path, _db.lastError()));
    try {
        setTemporaryFolderOnce(_db);
        // Every committed write reaches the disk before the statement returns: an outbox row
        // that the till reported as queued must survive a crash or a power cut. A write-ahead
        // log makes that one sync of the log per commit instead of the rollback journal's four.
        execute(QStringLiteral("PRAGMA journal_mode = WAL"));
        execute(kFullSync);
        migrateSchema(*this);
    } catch (...) {
        _db.close();
        throw;
    }
}

void DbConnection::execute(const QString &sql)
{
    ensureOpen();
    QSqlQuery query(_db);
    if (!query.exec(sql))
        throw DatabaseError(errorText(sql, query.lastError()));
}

QSqlQuery &DbConnection::run(const QString &sql, const QVariantList &values)
{
    ensureOpen();
    auto it = _statements.find(sql);
    if (it == _statements.end()) {
        QSqlQuery query(_db);
        // Rows are read once, in order: the driver need not keep every row it has read.
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            throw DatabaseError(errorText(sql, query.lastError()));
        it = _statements.insert(sql, query);
    }
    QSqlQuery &query = *it;
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    if (!query.exec()) {
        const QSqlError error = query.lastError();
        query.finish();
        throw DatabaseError(errorText(sql, error));
    }
    return query;
}

int DbConnection::write(DbTable table, const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = run(sql, values);
    const int affected = query.numRowsAffected();
    query.finish();
    _touched |= table;
    return affected;
}

bool DbConnection::storesUtf8()
{
    if (!_storesUtf8) {
        _storesUtf8 = select(QStringLiteral("PRAGMA encoding"), {}, [](const QSqlQuery &q) {
                          return q.value(0).toString();
                      }).value(0) == u"UTF-8";
    }
    return *_storesUtf8;
}

QVariant DbConnection::utf8Text(const QByteArray &utf8)
{
    // Bound as a blob, whose bytes the cast reads as text of the file's own encoding.
    return storesUtf8() ? QVariant(utf8) : QVariant(QString::fromUtf8(utf8));
}

qint64 DbConnection::insert(DbTable table, const SqlAssignments &columns, InsertMode mode)
{
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &column : columns.columns()) {
        names.append(column.name);
        marks.append(QStringLiteral("?"));
        values.append(column.value);
    }
    const QString verb = mode == InsertMode::replace ? QStringLiteral("INSERT OR REPLACE INTO ")
                                                     : QStringLiteral("INSERT INTO ");
    const QString sql = verb + tableName(table) + QLatin1String(" (") + names.join(u',') +
                        QLatin1String(") VALUES (") + marks.join(u',') + u')';
    QSqlQuery &query = run(sql, values);
    const qint64 id = query.lastInsertId().toLongLong();
    query.finish();
    _touched |= table;
    return id;
}

int DbConnection::update(DbTable table, const SqlAssignments &columns, const QString &where,
                         const QVariantList &whereValues)
{
    QStringList sets;
    QVariantList values;
    for (const auto &column : columns.columns()) {
        sets.append(column.name + QLatin1String(" = ?"));
        values.append(column.value);
    }
    values += whereValues;
    return write(table,
                 QLatin1String("UPDATE ") + tableName(table) + QLatin1String(" SET ") +
                     sets.join(QLatin1String(", ")) + QLatin1String(" WHERE ") + where,
                 values);
}

void DbConnection::step(const QString &sql)
{
    run(sql, {}).finish();
}

void DbConnection::begin(Durability durability)
{
    // Prepared once, as every statement here: a small write is otherwise much of its own time in
    // preparing the statements that frame it.
    if (durability == Durability::refillable) {
        step(kRelaxedSync);
        _syncRelaxed = true;
    }
    try {
        step(QStringLiteral("BEGIN"));
    } catch (...) {
        restoreSync();
        throw;
    }
}

void DbConnection::commit()
{
    step(QStringLiteral("COMMIT"));
    restoreSync();
}

void DbConnection::rollback()
{
    _db.rollback();
    restoreSync();
}

void DbConnection::restoreSync() noexcept
{
    if (!std::exchange(_syncRelaxed, false))
        return;
    try {
        step(kFullSync);
        return;
    } catch (...) {
        // Handled below.
    }
    // Never go on unsynced: the next statement opens the file again, fully synced.
    _statements.clear();
    _db.close();
}

DbTables DbConnection::takeTouched()
{
    return std::exchange(_touched, DbTables());
}

} // namespace corvanta
