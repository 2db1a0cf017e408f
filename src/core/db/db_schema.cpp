#include "core/db/db_schema.h"

#include "core/db/db_connection.h"
#include "core/db/json_text.h"
#include "core/db/queued_takings.h"
#include "core/db/sql_values.h"

#include <QSqlQuery>

namespace corvanta {

namespace {

const QString kCreateOutbox = QStringLiteral("CREATE TABLE IF NOT EXISTS sales_outbox ("
                                             "id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "
                                             "kind TEXT NOT NULL DEFAULT 'sale', "
                                             "endpoint TEXT NOT NULL DEFAULT '/sync', "
                                             "offline_sync_id TEXT NOT NULL UNIQUE, "
                                             "store_id TEXT NOT NULL, "
                                             "payload_json TEXT NOT NULL, "
                                             "total_amount REAL NOT NULL, "
                                             "created_at INTEGER NOT NULL, "
                                             "status TEXT NOT NULL DEFAULT 'pending', "
                                             "retry_count INTEGER NOT NULL DEFAULT 0, "
                                             "last_attempt_at INTEGER NULL, "
                                             "receipt_number TEXT NULL, "
                                             "conflicts_json TEXT NULL, "
                                             "owner_user_id TEXT NULL, "
                                             "credit_due REAL NOT NULL DEFAULT 0)");

const QString kCreateProductCache = QStringLiteral("CREATE TABLE IF NOT EXISTS product_cache ("
                                                   "store_id TEXT NOT NULL PRIMARY KEY, "
                                                   "payload_json TEXT NOT NULL, "
                                                   "cached_at INTEGER NOT NULL, "
                                                   "cursor_updated_at TEXT NULL, "
                                                   "cursor_id TEXT NULL)");

const QString kCreateListCache = QStringLiteral("CREATE TABLE IF NOT EXISTS list_cache ("
                                                "store_id TEXT NOT NULL, "
                                                "key TEXT NOT NULL, "
                                                "payload_json TEXT NOT NULL, "
                                                "cached_at INTEGER NOT NULL, "
                                                "PRIMARY KEY (store_id, key))");

// One row per stored product, so that a change writes only what it changed. `seq` keeps the
// stored order; `product_id` is the product's text id, NULL for elements that have none.
const QString kCreateProductItems = QStringLiteral("CREATE TABLE IF NOT EXISTS product_cache_item ("
                                                   "store_id TEXT NOT NULL, "
                                                   "seq INTEGER NOT NULL, "
                                                   "product_id TEXT NULL, "
                                                   "payload_json TEXT NOT NULL, "
                                                   "PRIMARY KEY (store_id, seq))");
// With `seq` in the index, a look-up by id in stored order reads only that id's rows: without it
// SQLite prefers the primary key for the order and walks the whole store.
const QString kCreateProductItemIds =
    QStringLiteral("CREATE INDEX IF NOT EXISTS product_cache_item_id "
                   "ON product_cache_item (store_id, product_id, seq)");

// The drain reads waiting rows oldest first, a chunk at a time, and the screens count and list the
// unsent ones: without this index each of those reads walks every row, sent ones included.
const QString kCreateOutboxWaiting = QStringLiteral(
    "CREATE INDEX IF NOT EXISTS sales_outbox_waiting ON sales_outbox (status, created_at)");

// The screens' figures and lists of one kind and store read only this index: the day's takings
// in the outbox's order (created_at, id) with their amounts, the newest rows of a list, and counts.
const QString kCreateOutboxKind =
    QStringLiteral("CREATE INDEX IF NOT EXISTS sales_outbox_kind ON sales_outbox "
                   "(kind, store_id, status, created_at, id, total_amount, credit_due)");

// How many rows of each kind, store and status the outbox holds, and what their totals and credit
// dues come to in whole cents, per quarter of an hour of `created_at`. Triggers keep it in step
// with every write of the outbox, also those of older clients that know nothing of it, so that the
// screens' counts and the day's figures read a few tally rows instead of the queue.
const QString kCreateOutboxTally = QStringLiteral("CREATE TABLE IF NOT EXISTS outbox_tally ("
                                                  "kind TEXT NOT NULL, "
                                                  "store_id TEXT NOT NULL, "
                                                  "status TEXT NOT NULL, "
                                                  "quarter INTEGER NOT NULL, "
                                                  "row_count INTEGER NOT NULL, "
                                                  "total_cents INTEGER NOT NULL, "
                                                  "credit_due_cents INTEGER NOT NULL, "
                                                  "PRIMARY KEY (kind, store_id, status, quarter))");

// The tally row of a row's values, `row` being NEW or OLD.
QString tallyKey(const QString &row)
{
    return QStringLiteral("kind = %1.kind AND store_id = %1.store_id AND status = %1.status "
                          "AND quarter = %1.created_at / %2")
        .arg(row)
        .arg(kTallySeconds);
}

QString addToTally(const QString &row)
{
    return QStringLiteral("INSERT INTO outbox_tally (kind, store_id, status, quarter, row_count, "
                          "total_cents, credit_due_cents) "
                          "VALUES (%1.kind, %1.store_id, %1.status, %1.created_at / %2, 1, %3, %4) "
                          "ON CONFLICT (kind, store_id, status, quarter) DO UPDATE SET "
                          "row_count = row_count + 1, "
                          "total_cents = total_cents + excluded.total_cents, "
                          "credit_due_cents = credit_due_cents + excluded.credit_due_cents;")
        .arg(row)
        .arg(kTallySeconds)
        .arg(centsOf(row + QStringLiteral(".total_amount")),
             centsOf(row + QStringLiteral(".credit_due")));
}

QString takeFromTally(const QString &row)
{
    return QStringLiteral("UPDATE outbox_tally SET row_count = row_count - 1, "
                          "total_cents = total_cents - %2, "
                          "credit_due_cents = credit_due_cents - %3 WHERE %1; "
                          "DELETE FROM outbox_tally WHERE %1 AND row_count = 0;")
        .arg(tallyKey(row), centsOf(row + QStringLiteral(".total_amount")),
             centsOf(row + QStringLiteral(".credit_due")));
}

void createOutboxTally(DbConnection &connection)
{
    connection.execute(kCreateOutboxTally);
    connection.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS outbox_tally_insert "
                                      "AFTER INSERT ON sales_outbox BEGIN ") +
                       addToTally(QStringLiteral("NEW")) + QStringLiteral(" END"));
    connection.execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS outbox_tally_delete "
                                      "AFTER DELETE ON sales_outbox BEGIN ") +
                       takeFromTally(QStringLiteral("OLD")) + QStringLiteral(" END"));
    connection.execute(
        QStringLiteral(
            "CREATE TRIGGER IF NOT EXISTS outbox_tally_update "
            "AFTER UPDATE OF kind, store_id, status, created_at, total_amount, credit_due "
            "ON sales_outbox WHEN OLD.kind IS NOT NEW.kind OR OLD.store_id IS NOT NEW.store_id "
            "OR OLD.status IS NOT NEW.status OR OLD.created_at IS NOT NEW.created_at "
            "OR OLD.total_amount IS NOT NEW.total_amount OR OLD.credit_due IS NOT NEW.credit_due "
            "BEGIN ") +
        takeFromTally(QStringLiteral("OLD")) + addToTally(QStringLiteral("NEW")) +
        QStringLiteral(" END"));
    connection.execute(
        QStringLiteral("INSERT INTO outbox_tally (kind, store_id, status, quarter, row_count, "
                       "total_cents, credit_due_cents) "
                       "SELECT kind, store_id, status, created_at / %1, COUNT(*), SUM(%2), SUM(%3) "
                       "FROM sales_outbox GROUP BY kind, store_id, status, created_at / %1")
            .arg(kTallySeconds)
            .arg(centsOf(QStringLiteral("total_amount")), centsOf(QStringLiteral("credit_due"))));
}

void createProductItems(DbConnection &connection)
{
    connection.execute(kCreateProductItems);
    connection.execute(kCreateProductItemIds);
}

// Moves every element of each store's stored list, in order and as it was, into rows; the list
// column is emptied. A text that is not a JSON list stays where it is: nothing could read it.
void moveListsToRows(DbConnection &connection)
{
    const auto stores = connection.select(
        QStringLiteral("SELECT store_id, payload_json FROM product_cache"), {},
        [](const QSqlQuery &q) { return std::pair(q.value(0).toString(), q.value(1).toString()); });
    const QString insert = QStringLiteral("INSERT INTO product_cache_item "
                                          "(store_id, seq, product_id, payload_json) "
                                          "VALUES (?, ?, ?, ?)");
    for (const auto &[storeId, payload] : stores) {
        const std::optional<JsonArray> list = decodeJsonArray(payload);
        if (!list)
            continue;
        for (qsizetype seq = 0; seq < list->size(); ++seq) {
            const JsonValue element = list->at(seq);
            const JsonValue id = element.toMap().value(QLatin1String("id"));
            const QVariant productId = element.isMap() && id.isString()
                                           ? QVariant(id.toString())
                                           : QVariant(QMetaType::fromType<QString>());
            connection.write(DbTable::productCache, insert,
                             {storeId, seq, productId, jsonText(element)});
        }
        connection.write(DbTable::productCache,
                         QStringLiteral("UPDATE product_cache SET payload_json = '' "
                                        "WHERE store_id = ?"),
                         {storeId});
    }
}

// Works out what the credit customers of the rows already queued owe, from their payloads, as a
// row written from now on has it worked out when it is written.
void addCreditDue(DbConnection &connection)
{
    connection.execute(
        QStringLiteral("ALTER TABLE sales_outbox ADD COLUMN credit_due REAL NOT NULL DEFAULT 0"));
    struct Row
    {
        qint64 id;
        QString payloadJson;
        double totalAmount;
    };
    const auto rows = connection.select(
        QStringLiteral("SELECT id, payload_json, total_amount FROM sales_outbox"), {},
        [](const QSqlQuery &q) {
            return Row{q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toDouble()};
        });
    for (const Row &row : rows) {
        const double due = creditDueOf(row.payloadJson, row.totalAmount);
        if (due != 0) {
            connection.write(DbTable::outbox,
                             QStringLiteral("UPDATE sales_outbox SET credit_due = ? WHERE id = ?"),
                             {due, row.id});
        }
    }
    connection.execute(kCreateOutboxKind);
}

int storedVersion(DbConnection &connection)
{
    const auto versions = connection.select(QStringLiteral("PRAGMA user_version"), {},
                                            [](const QSqlQuery &q) { return q.value(0).toInt(); });
    return versions.value(0);
}

void upgrade(DbConnection &connection, int from)
{
    // A product_cache made here already has the cursor columns that version 5 added.
    if (from < 2)
        connection.execute(kCreateProductCache);
    if (from < 3) {
        connection.execute(QStringLiteral(
            "ALTER TABLE sales_outbox ADD COLUMN kind TEXT NOT NULL DEFAULT 'sale'"));
        connection.execute(QStringLiteral(
            "ALTER TABLE sales_outbox ADD COLUMN endpoint TEXT NOT NULL DEFAULT '/sync'"));
    }
    if (from < 4)
        connection.execute(kCreateListCache);
    if (from >= 2 && from < 5) {
        connection.execute(
            QStringLiteral("ALTER TABLE product_cache ADD COLUMN cursor_updated_at TEXT NULL"));
        connection.execute(
            QStringLiteral("ALTER TABLE product_cache ADD COLUMN cursor_id TEXT NULL"));
    }
    // Rows queued before rows recorded their user keep NULL until a session adopts them. A
    // client of version 5 still reads and writes such a file: it ignores the column.
    if (from < 6) {
        connection.execute(
            QStringLiteral("ALTER TABLE sales_outbox ADD COLUMN owner_user_id TEXT NULL"));
    }
    if (from < 7) {
        createProductItems(connection);
        moveListsToRows(connection);
    }
    if (from < 8)
        connection.execute(kCreateOutboxWaiting);
    if (from < 9)
        addCreditDue(connection);
    if (from < 10)
        createOutboxTally(connection);
}

} // namespace

QString centsOf(const QString &column)
{
    return QStringLiteral("CAST(ROUND(%1 * 100) AS INTEGER)").arg(column);
}

void migrateSchema(DbConnection &connection)
{
    const int version = storedVersion(connection);
    if (version >= kSchemaVersion)
        return;
    DbTransaction transaction(connection);
    if (version == 0) {
        connection.execute(kCreateOutbox);
        connection.execute(kCreateProductCache);
        connection.execute(kCreateListCache);
        createProductItems(connection);
        connection.execute(kCreateOutboxWaiting);
        connection.execute(kCreateOutboxKind);
        createOutboxTally(connection);
    } else {
        upgrade(connection, version);
    }
    connection.execute(QStringLiteral("PRAGMA user_version = ") + QString::number(kSchemaVersion));
    transaction.commit();
}

} // namespace corvanta
