/*
 * Writes SQLite files the way schema versions 1 to 9 left them, lets the database object open and
 * upgrade them, and compares the result with the layout and rows expected at version 10. The
 * upgrade tests share one path: write the old file, add rows to it with raw SQL if needed, then
 * make a first call on file.db, which opens the file and upgrades it. Whatever is to be compared
 * later must therefore be read through raw SQL before that call. The last test works on a bare
 * connection instead and follows its synchronous mode through transactions.
 */
#include "core/db/db_connection.h"
#include "support/qt_printers.h"
#include "support/queued_takings_from.h"
#include "support/temp_database.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// name, type, not null, default, primary-key position of every column, as SQLite reports them.
QStringList columnsOf(const TempDatabase &file, const char *table)
{
    QStringList columns;
    for (const QVariantList &c :
         file.raw(QStringLiteral("PRAGMA table_info(%1)").arg(QLatin1String(table)))) {
        // A row of table_info is number, name, type, not null, default, key position. The number
        // c[0] is left out, so a moved column changes the order of the list but not its texts. A
        // default arrives as SQL source, which is why 'sale' keeps its quotes below, and a column
        // without one gives null. The outbox's id reads "id INTEGER notnull pk".
        columns.append(QStringLiteral("%1 %2%3%4%5")
                           .arg(c[1].toString(), c[2].toString(),
                                c[3].toInt() ? QStringLiteral(" notnull") : QString(),
                                c[4].isNull() ? QString() : QStringLiteral(" =") + c[4].toString(),
                                c[5].toInt() ? QStringLiteral(" pk") : QString()));
    }
    return columns;
}

// The list is taken by value, so sorting it leaves the shared constants below in their order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// The order is that of a new file. owner_user_id and credit_due must stay last: a version 5 file
// gains both in the upgrade, and its test compares the column order and looks for the new values
// at the end of the row.
const QStringList kOutboxColumns = {
    QStringLiteral("id INTEGER notnull pk"),
    QStringLiteral("kind TEXT notnull ='sale'"),
    QStringLiteral("endpoint TEXT notnull ='/sync'"),
    QStringLiteral("offline_sync_id TEXT notnull"),
    QStringLiteral("store_id TEXT notnull"),
    QStringLiteral("payload_json TEXT notnull"),
    QStringLiteral("total_amount REAL notnull"),
    QStringLiteral("created_at INTEGER notnull"),
    QStringLiteral("status TEXT notnull ='pending'"),
    QStringLiteral("retry_count INTEGER notnull =0"),
    QStringLiteral("last_attempt_at INTEGER"),
    QStringLiteral("receipt_number TEXT"),
    QStringLiteral("conflicts_json TEXT"),
    QStringLiteral("owner_user_id TEXT"),
    QStringLiteral("credit_due REAL notnull =0"),
};
const QStringList kProductCacheColumns = {
    QStringLiteral("store_id TEXT notnull pk"), QStringLiteral("payload_json TEXT notnull"),
    QStringLiteral("cached_at INTEGER notnull"), QStringLiteral("cursor_updated_at TEXT"),
    QStringLiteral("cursor_id TEXT")};
// The key is the store and the position in the list, not the product id, because a list may hold
// the same id twice or an entry with no text id.
const QStringList kProductItemColumns = {
    QStringLiteral("store_id TEXT notnull pk"), QStringLiteral("seq INTEGER notnull pk"),
    QStringLiteral("product_id TEXT"), QStringLiteral("payload_json TEXT notnull")};
// One row stands for a kind, store, status and quarter. The sums are whole cents while the outbox
// stores REAL amounts, so adding and subtracting rows leaves no rounding behind.
const QStringList kTallyColumns = {QStringLiteral("kind TEXT notnull pk"),
                                   QStringLiteral("store_id TEXT notnull pk"),
                                   QStringLiteral("status TEXT notnull pk"),
                                   QStringLiteral("quarter INTEGER notnull pk"),
                                   QStringLiteral("row_count INTEGER notnull"),
                                   QStringLiteral("total_cents INTEGER notnull"),
                                   QStringLiteral("credit_due_cents INTEGER notnull")};
const QStringList kListCacheColumns = {
    QStringLiteral("store_id TEXT notnull pk"), QStringLiteral("key TEXT notnull pk"),
    QStringLiteral("payload_json TEXT notnull"), QStringLiteral("cached_at INTEGER notnull")};

// Reads through raw SQL, so a call on file.db must have opened and upgraded the file before. Pass
// false for columnOrderKept when the columns may stand elsewhere: version 1 and 2 files lack kind
// and endpoint, and SQLite puts a column added to an existing table last, not second.
void expectCurrentSchema(const TempDatabase &file, bool columnOrderKept)
{
    // value(0) on a missing row or column gives a default value instead of reading out of range,
    // so an empty answer becomes 0 and fails the comparison rather than stopping the program.
    EXPECT_EQ(file.raw(QStringLiteral("PRAGMA user_version")).value(0).value(0).toInt(), 10);
    // Applied to both sides of a comparison: sorting the two lists alike still finds a missing,
    // extra or differently declared column and ignores where it stands.
    const auto order = [columnOrderKept](const QStringList &list) {
        return columnOrderKept ? list : sorted(list);
    };
    EXPECT_EQ(order(columnsOf(file, "sales_outbox")), order(kOutboxColumns));
    EXPECT_EQ(order(columnsOf(file, "product_cache")), order(kProductCacheColumns));
    EXPECT_EQ(order(columnsOf(file, "product_cache_item")), order(kProductItemColumns));
    EXPECT_EQ(order(columnsOf(file, "list_cache")), order(kListCacheColumns));
    // offline_sync_id is unique.
    EXPECT_EQ(file.raw(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('sales_outbox') "
                                      "WHERE \"unique\" = 1 AND origin = 'u'"))
                  .value(0)
                  .value(0)
                  .toInt(),
              1);
    // The drain and the screens read waiting rows through an index, also in an upgraded file.
    EXPECT_EQ(
        file.raw(QStringLiteral("SELECT name FROM pragma_index_info('sales_outbox_waiting')")),
        (QList<QVariantList>{{QStringLiteral("status")}, {QStringLiteral("created_at")}}));
    // The figures and lists of one kind and store read this index alone.
    EXPECT_EQ(file.raw(QStringLiteral("SELECT name FROM pragma_index_info('sales_outbox_kind')")),
              (QList<QVariantList>{{QStringLiteral("kind")},
                                   {QStringLiteral("store_id")},
                                   {QStringLiteral("status")},
                                   {QStringLiteral("created_at")},
                                   {QStringLiteral("id")},
                                   {QStringLiteral("total_amount")},
                                   {QStringLiteral("credit_due")}}));
    // The outbox's counts and figures are tallied from its rows, and kept so by triggers.
    EXPECT_EQ(order(columnsOf(file, "outbox_tally")), order(kTallyColumns));
    // The names are sorted in the query because sqlite_master promises no order; the expected list
    // is alphabetical for the same reason.
    EXPECT_EQ(file.raw(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger' "
                                      "AND tbl_name = 'sales_outbox' ORDER BY name")),
              (QList<QVariantList>{{QStringLiteral("outbox_tally_delete")},
                                   {QStringLiteral("outbox_tally_insert")},
                                   {QStringLiteral("outbox_tally_update")}}));
    EXPECT_EQ(file.outboxTallies(), file.outboxCounted());
}

// The columns that the file of an older version has, each row cut to them.
QList<QVariantList> cutTo(QList<QVariantList> rows, qsizetype columns)
{
    // mid() returns a shorter row whole, and a count of 0 empties the rows. Cutting works because
    // the upgrade's new columns come after the old ones in the files compared this way.
    for (QVariantList &row : rows)
        row = row.mid(0, columns);
    return rows;
}

// Writes a file as an older version of the client left it.
void writeOldFile(const QString &path, int version)
{
    // A connection name of its own keeps this short-lived connection apart from the one under
    // test. It is free again after removeDatabase, so the loop over versions can use it
    // repeatedly.
    const QString name = QStringLiteral("old-file");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // Columns are added by the version that brought them in: kind and endpoint from 3,
        // owner_user_id from 6, credit_due from 9. Each fragment carries its own comma, this one
        // at its end and the later ones at their start, so an empty fragment still leaves valid
        // SQL.
        const QString kindColumns =
            version >= 3 ? QStringLiteral("kind TEXT NOT NULL DEFAULT 'sale', endpoint TEXT NOT "
                                          "NULL DEFAULT '/sync', ")
                         : QString();
        ASSERT_TRUE(q.exec(
            QStringLiteral(
                "CREATE TABLE sales_outbox (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, %1"
                "offline_sync_id TEXT NOT NULL UNIQUE, store_id TEXT NOT NULL, payload_json TEXT "
                "NOT "
                "NULL, total_amount REAL NOT NULL, created_at INTEGER NOT NULL, status TEXT NOT "
                "NULL "
                "DEFAULT 'pending', retry_count INTEGER NOT NULL DEFAULT 0, last_attempt_at "
                "INTEGER "
                "NULL, receipt_number TEXT NULL, conflicts_json TEXT NULL%2)")
                .arg(kindColumns,
                     (version >= 6 ? QStringLiteral(", owner_user_id TEXT NULL") : QString()) +
                         (version >= 9 ? QStringLiteral(", credit_due REAL NOT NULL DEFAULT 0")
                                       : QString()))));
        // Names just the columns that version 1 already has, so the same statement fits every
        // version; the table's defaults fill in the rest, such as status 'pending'. created_at
        // counts seconds since 1970.
        ASSERT_TRUE(q.exec(QStringLiteral(
            "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
            "created_at) VALUES ('sync-1', 'store-1', '{\"total\":5}', 5.0, 1700000000)")));
        if (version >= 2) {
            // The cursors exist from version 5 on. The insert below doesn't set them, so they are
            // null in the old file too, as the upgrade test expects.
            const QString cursorColumns =
                version >= 5 ? QStringLiteral(", cursor_updated_at TEXT NULL, cursor_id TEXT NULL")
                             : QString();
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE TABLE product_cache (store_id TEXT NOT NULL "
                                              "PRIMARY KEY, payload_json TEXT NOT NULL, cached_at "
                                              "INTEGER NOT NULL%1)")
                                   .arg(cursorColumns)));
            // Up to version 6 the whole list is one JSON text in this row; the version 7 step
            // below turns the same product into an item row.
            ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO product_cache (store_id, payload_json, "
                                              "cached_at) VALUES ('store-1', "
                                              "'[{\"id\":\"p1\"}]', 1700000000)")));
        }
        if (version >= 7) {
            // The list lives in rows of its own from this version on.
            for (const char *statement :
                 {"CREATE TABLE product_cache_item (store_id TEXT NOT NULL, seq INTEGER NOT NULL, "
                  "product_id TEXT NULL, payload_json TEXT NOT NULL, PRIMARY KEY (store_id, seq))",
                  "CREATE INDEX product_cache_item_id ON product_cache_item "
                  "(store_id, product_id, seq)",
                  "INSERT INTO product_cache_item VALUES ('store-1', 0, 'p1', '{\"id\":\"p1\"}')",
                  "UPDATE product_cache SET payload_json = ''"})
                ASSERT_TRUE(q.exec(QString::fromUtf8(statement)));
        }
        if (version >= 4) {
            ASSERT_TRUE(q.exec(QStringLiteral(
                "CREATE TABLE list_cache (store_id TEXT NOT NULL, key TEXT NOT NULL, payload_json "
                "TEXT NOT NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (store_id, key))")));
        }
        // The two indexes come last because they cover columns of the table made above;
        // sales_outbox_kind also needs credit_due, which is there from version 9, the same version
        // as the index.
        if (version >= 8) {
            ASSERT_TRUE(q.exec(QStringLiteral("CREATE INDEX sales_outbox_waiting ON sales_outbox "
                                              "(status, created_at)")));
        }
        if (version >= 9) {
            ASSERT_TRUE(q.exec(QStringLiteral(
                "CREATE INDEX sales_outbox_kind ON sales_outbox "
                "(kind, store_id, status, created_at, id, total_amount, credit_due)")));
        }
        ASSERT_TRUE(q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
    }
    // db and q have ended with the block above: Qt warns about removing a connection that is still
    // in use. With the last handle gone the file is closed before the database under test opens
    // it.
    QSqlDatabase::removeDatabase(name);
}

} // namespace

TEST(Schema, NewFileHasEveryTableAtVersionTen)
{
    TempDatabase file;
    // This first call opens the file and creates the tables, so it has to stand before the schema
    // check.
    EXPECT_EQ(await(file.db.pendingCount()), 0);
    expectCurrentSchema(file, true);
}

TEST(Schema, OlderFilesAreUpgradedKeepingTheirRows)
{
    // Each pass gets its own TempDatabase, so one version's upgrade can't leave tables behind for
    // the next.
    for (int version = 1; version <= 9; ++version) {
        SCOPED_TRACE(version);
        // The database opens its file at the first statement, so the old file can be put in
        // place after it was created.
        TempDatabase file;
        writeOldFile(file.path(), version);

        // The first call on file.db, and so the one that upgrades. The single row comes from
        // writeOldFile.
        const auto rows = await(file.db.pendingSales());
        ASSERT_EQ(rows.size(), 1);
        // Files of version 1 and 2 have no kind or endpoint column, so for them these two values
        // can come only from the upgrade.
        EXPECT_EQ(rows[0].kind, QStringLiteral("sale"));
        EXPECT_EQ(rows[0].endpoint, QStringLiteral("/sync"));
        EXPECT_EQ(rows[0].offlineSyncId, QStringLiteral("sync-1"));
        EXPECT_EQ(rows[0].payload().value(QStringLiteral("total")).toInteger(), 5);
        expectCurrentSchema(file, false);

        const auto products = await(file.db.loadProductCache(QStringLiteral("store-1")));
        // Version 1 has no product cache, and its upgrade must leave the store without a list
        // rather than with an empty one.
        EXPECT_EQ(products.has_value(), version >= 2);
        if (products) {
            // The same text is expected whether the old file held the list as one text (versions 2
            // to 6) or as item rows (7 to 9).
            EXPECT_EQ(products->payloadJson, QStringLiteral("[{\"id\":\"p1\"}]"));
            EXPECT_FALSE(products->cursorId.has_value());
            EXPECT_FALSE(products->cursorUpdatedAt.has_value());
        }
    }
}

// Every value of every row of a version 5 file is still there; the outbox rows have no user yet,
// until a session adopts them.
TEST(Schema, AVersionFiveFileLosesNothing)
{
    TempDatabase file;
    writeOldFile(file.path(), 5);
    // With sync-1 from writeOldFile this makes one pending, one synced and one failed row. sync-2
    // fills in every column that may be null, so a value dropped on the way would show.
    for (const char *statement :
         {"INSERT INTO sales_outbox (kind, endpoint, offline_sync_id, store_id, payload_json, "
          "total_amount, created_at, status, retry_count, last_attempt_at, receipt_number, "
          "conflicts_json) VALUES ('expense', '/expenses', 'sync-2', 'store-2', '{}', 7.25, "
          "1700000100, 'synced', 2, 1700000200, 'R-9', '[\"low stock\"]')",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at, status, retry_count, last_attempt_at) VALUES ('sync-3', 'store-1', '{}', "
          "1, 1700000300, 'failed', 10, 1700000400)",
          "UPDATE product_cache SET cursor_updated_at = '2024-01-01T00:00:00.123456Z', "
          "cursor_id = 'p9'",
          "INSERT INTO list_cache VALUES ('store-1', 'expense_categories', '[1]', 1700000500)"})
        file.raw(QString::fromUtf8(statement));
    // SELECT * takes the columns the table has at that moment, so the same lambda reads it before
    // and after the upgrade. Column 1 is the id in the outbox and store_id in the two caches.
    const auto everything = [&file](const char *table) {
        return file.raw(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(QLatin1String(table)));
    };
    // These copies must be taken before the pendingCount() below, which upgrades the file.
    const QList<QVariantList> outbox = everything("sales_outbox");
    const QList<QVariantList> products = everything("product_cache");
    const QList<QVariantList> lists = everything("list_cache");
    ASSERT_EQ(outbox.size(), 3);

    // Counts sync-1 alone: sync-2 is synced and sync-3 has failed.
    EXPECT_EQ(await(file.db.pendingCount()), 1);
    expectCurrentSchema(file, true);
    const QList<QVariantList> upgraded = everything("sales_outbox");
    ASSERT_EQ(upgraded.size(), outbox.size());
    for (qsizetype i = 0; i < outbox.size(); ++i) {
        EXPECT_EQ(upgraded[i].mid(0, outbox[i].size()), outbox[i]);
        // A version 5 row has 13 values and an upgraded one 15, so index 13 is owner_user_id and
        // the last, 14, is credit_due.
        ASSERT_EQ(upgraded[i].size(), outbox[i].size() + 2);
        EXPECT_TRUE(upgraded[i].at(outbox[i].size()).isNull()); // owner_user_id
        EXPECT_EQ(upgraded[i].last(), 0.0);                     // credit_due: no credit sales
    }
    // The list moved into rows of its own, element by element.
    QList<QVariantList> headers = everything("product_cache");
    ASSERT_EQ(headers.size(), products.size());
    EXPECT_EQ(headers[0][1], QString());
    // The payload was checked by itself, so the old text is put back into this copy. Comparing the
    // rows whole then covers the store, the time and both cursors.
    headers[0][1] = products[0][1];
    EXPECT_EQ(headers, products);
    EXPECT_EQ(await(file.db.loadProductCache(QStringLiteral("store-1")))->payloadJson,
              products[0][1].toString());
    EXPECT_EQ(everything("list_cache"), lists);

    // The synced and the failed row are adopted along with the pending one, since none of the
    // three has an owner.
    EXPECT_EQ(await(file.db.adoptUnownedRows(QStringLiteral("u1"))), 3);
    for (const QVariantList &row : outbox)
        EXPECT_EQ(await(file.db.rowById(row[0].toLongLong()))->ownerUserId, QStringLiteral("u1"));
}

// A file of the version before the outbox's index keeps every row and value as it was, and its
// waiting rows come out oldest first, a chunk at a time, whatever order they were written in.
TEST(Schema, AVersionSevenFileLosesNothing)
{
    TempDatabase file;
    writeOldFile(file.path(), 7);
    // The update runs while sync-1 is the only row, so sync-1 and sync-2 belong to 'u1' and the
    // others to nobody. sync-4 is written after sync-1 but is a second older, and sync-5 shares
    // its second with sync-1, so the order read below can't come from the time or the id alone.
    for (const char *statement :
         {"UPDATE sales_outbox SET owner_user_id = 'u1'",
          "INSERT INTO sales_outbox (kind, endpoint, offline_sync_id, store_id, payload_json, "
          "total_amount, created_at, status, retry_count, last_attempt_at, receipt_number, "
          "conflicts_json, owner_user_id) VALUES ('expense', '/expenses', 'sync-2', 'store-2', "
          "'{}', 7.25, 1700000100, 'synced', 2, 1700000200, 'R-9', '[\"low stock\"]', 'u1')",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at, status, retry_count, last_attempt_at) VALUES ('sync-3', 'store-1', '{}', "
          "1, 1700000300, 'failed', 10, 1700000400)",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at, retry_count) VALUES ('sync-4', 'store-1', '{}', 2.5, 1699999999, 3)",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at) VALUES ('sync-5', 'store-1', '{}', 4, 1700000000)",
          "INSERT INTO list_cache VALUES ('store-1', 'expense_categories', '[1]', 1700000500)"})
        file.raw(QString::fromUtf8(statement));
    const QStringList tables = {QStringLiteral("sales_outbox"), QStringLiteral("product_cache"),
                                QStringLiteral("product_cache_item"), QStringLiteral("list_cache")};
    // Sorting by two columns gives a fixed order also where the key is a pair: store and seq for
    // the items, store and key for the lists.
    const auto everything = [&file, &tables] {
        QList<QList<QVariantList>> rows;
        for (const QString &table : tables)
            rows.append(file.raw(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(table)));
        return rows;
    };
    const QList<QList<QVariantList>> before = everything();

    // sync-1, sync-4 and sync-5 are waiting; the synced and the failed row are not counted.
    EXPECT_EQ(await(file.db.pendingCount()), 3);
    expectCurrentSchema(file, true);
    QList<QList<QVariantList>> upgraded = everything();
    ASSERT_EQ(upgraded.size(), before.size());
    // Only the outbox is cut. The other three tables must come out equal as they stand, with no
    // new column.
    upgraded[0] = cutTo(upgraded[0], before[0].value(0).size()); // credit_due comes last
    EXPECT_EQ(upgraded, before);

    QStringList order;
    std::optional<OutboxPlace> after;
    // Two rows at a time: the first chunk is sync-4 and sync-1, the second sync-5 alone, and the
    // third is empty and ends the loop.
    for (QList<OutboxData> chunk; !(chunk = await(file.db.pendingSales(after, 2))).isEmpty();) {
        for (const OutboxData &row : chunk)
            order.append(row.offlineSyncId);
        // The place needs both time and id. The first chunk ends at 1700000000 with id 1, and
        // sync-5 has the same time with id 5: by time alone it would be skipped, or sync-1 would
        // be read twice.
        after = OutboxPlace{chunk.last().createdAt, chunk.last().id};
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("sync-4"), QStringLiteral("sync-1"),
                                  QStringLiteral("sync-5")}));
    EXPECT_EQ(await(file.db.loadProductCache(QStringLiteral("store-1")))->payloadJson,
              QStringLiteral("[{\"id\":\"p1\"}]"));
}

// A version 8 file keeps every row and value; what the credit customers of its sales owe is worked
// out from the payloads once, and the day's figures read from it are what they were when each
// payload was decoded at every change.
TEST(Schema, AVersionEightFileLosesNothingAndKnowsWhatItsCreditSalesOwe)
{
    TempDatabase file;
    writeOldFile(file.path(), 8);
    // The rows cover a credit sale partly paid in cash, one without payment details, a payload
    // that can't be parsed, and a credit sale already sent. The row from writeOldFile names no
    // payment method.
    for (const char *statement :
         {"INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at) VALUES ('credit', 'store-1', '{\"paymentMethod\":\"CREDIT\",\"customerId\":"
          "\"c1\",\"paymentDetails\":{\"cashReceived\":20.5}}', 100.25, 1700000100)",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at, status) VALUES ('credit-failed', 'store-1', '{\"paymentMethod\":\"CREDIT\","
          "\"customerId\":\"c2\"}', 9.99, 1700000200, 'failed')",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at) VALUES ('broken', 'store-1', 'not json', 3, 1700000300)",
          "INSERT INTO sales_outbox (offline_sync_id, store_id, payload_json, total_amount, "
          "created_at, status) VALUES ('sent-credit', 'store-1', '{\"paymentMethod\":\"CREDIT\","
          "\"customerId\":\"c3\"}', 4, 1700000400, 'synced')"})
        file.raw(QString::fromUtf8(statement));
    const QList<QVariantList> before =
        file.raw(QStringLiteral("SELECT * FROM sales_outbox ORDER BY id"));

    // sync-1, 'credit' and 'broken' are pending. The unreadable payload neither stops the upgrade
    // nor takes its row out of the count.
    EXPECT_EQ(await(file.db.pendingCount()), 3);
    expectCurrentSchema(file, true);
    const QList<QVariantList> after =
        file.raw(QStringLiteral("SELECT * FROM sales_outbox ORDER BY id"));
    EXPECT_EQ(cutTo(after, before.value(0).size()), before);
    QList<QVariantList> dues;
    // Index 3 is offline_sync_id, and credit_due is the last column.
    for (const QVariantList &row : after)
        dues.append({row.value(3), row.last()});
    // The due is the total less the cash received: 100.25 - 20.5 = 79.75. Without payment details
    // the whole 9.99 is owed, and an unreadable payload counts as 0. The sent sale gets its 4.0 as
    // well, though the day's figures below leave it out.
    EXPECT_EQ(dues, (QList<QVariantList>{{QStringLiteral("sync-1"), 0.0},
                                         {QStringLiteral("credit"), 79.75},
                                         {QStringLiteral("credit-failed"), 9.99},
                                         {QStringLiteral("broken"), 0.0},
                                         {QStringLiteral("sent-credit"), 4.0}}));

    QList<OutboxData> unsent;
    for (const QVariantList &row : before) {
        // Index 8 is the status. Failed rows stay in, because the figures count what hasn't
        // reached the server, not just what is pending.
        if (row.value(8) != QStringLiteral("synced"))
            unsent.append(*await(file.db.rowById(row.value(0).toLongLong())));
    }
    // Exactly the time of sync-1, whose 500 cents are in the sum below, so the start of the period
    // is included.
    const Instant since = Instant(std::chrono::seconds(1700000000));
    EXPECT_EQ(await(file.db.queuedSalesSince(QStringLiteral("store-1"), since)),
              queuedTakingsFrom(unsent, since));
    // Four unsent sales make 11824 cents, of which 7975 + 999 = 8974 are owed. The fixed numbers
    // stand beside the comparison above so that a mistake shared by both calculations would still
    // show.
    EXPECT_EQ(await(file.db.queuedSalesSince(QStringLiteral("store-1"), since)),
              QueuedTakings::fromCents(4, 500 + 10025 + 999 + 300, 7975 + 999));
}

// Every element of a stored list survives the move to rows as it was: order, duplicates, entries
// without a text id, exact numbers. A text that is no list stays where it was.
TEST(Schema, AStoredListMovesToRowsLosingNothing)
{
    // Decoding and writing this again with Qt's JSON classes would change it: 12.0 could become
    // 12, and the keys "z" and "a" would be sorted. It contains no single quote, so it can be set
    // into the SQL text below.
    const QString list = QStringLiteral(
        R"([{"id":"a","stock":12.0,"price":12},{"id":"b","z":1,"a":2},7,"junk",{"id":3},)"
        R"({"id":"a","stock":1},null,{"name":"no id"}])");
    TempDatabase file;
    writeOldFile(file.path(), 5);
    file.raw(QStringLiteral("UPDATE product_cache SET payload_json = '%1'").arg(list));
    file.raw(QStringLiteral("INSERT INTO product_cache (store_id, payload_json, cached_at) "
                            "VALUES ('store-2', 'not json', 1700000000)"));

    // The first call, which upgrades the file, and the text must come back character for
    // character.
    EXPECT_EQ(await(file.db.loadProductCache(QStringLiteral("store-1")))->payloadJson, list);
    // The number, the text, the null and the objects without a text id count as elements too,
    // which makes eight.
    EXPECT_EQ(await(file.db.loadStoredProducts(QStringLiteral("store-1")))->size(), 8);
    EXPECT_EQ(file.raw(QStringLiteral("SELECT payload_json FROM product_cache "
                                      "WHERE store_id = 'store-2'")),
              QList<QVariantList>{{QStringLiteral("not json")}});
    // A store whose text is no list has a cache that holds no products; a missing value would not
    // equal this empty list.
    EXPECT_EQ(await(file.db.loadStoredProducts(QStringLiteral("store-2"))), QList<StoredProduct>());
    // The rows answer by id: both "a" rows, none of the others.
    await(file.db.patchProductStock(QStringLiteral("store-1"), {{QStringLiteral("a"), 1}}));
    // The 1 is added to the stock: 12.0 becomes 13.0, and the second "a" goes from 1 to 2.0. The
    // closing brace in the second pattern keeps it from matching the start of 12.0. Prices, key
    // order and the other elements stay as they were.
    EXPECT_EQ(await(file.db.loadProductCache(QStringLiteral("store-1")))->payloadJson,
              QString(list)
                  .replace(QStringLiteral(R"("stock":12.0)"), QStringLiteral(R"("stock":13.0)"))
                  .replace(QStringLiteral(R"("stock":1})"), QStringLiteral(R"("stock":2.0})")));
}

TEST(Schema, ConnectionSyncsEveryCommitButACachesRefillableOnes)
{
    // Declared before the connection and so destroyed after it: the file is closed by the time the
    // directory is deleted.
    QTemporaryDir dir;
    DbConnection connection(dir.filePath(QStringLiteral("x.sqlite")), QStringLiteral("sync-test"));
    // Asked through the connection itself, because SQLite keeps the synchronous mode per
    // connection and not in the file.
    const auto mode = [&connection] {
        return connection
            .select(QStringLiteral("PRAGMA synchronous"), {},
                    [](const QSqlQuery &q) { return q.value(0).toInt(); })
            .value(0);
    };
    // SQLite reports the mode as a number: 2 is FULL, 1 is NORMAL.
    constexpr int kFull = 2;
    constexpr int kNormal = 1;
    EXPECT_EQ(mode(), kFull);
    // In WAL mode, NORMAL leaves syncing to the checkpoints: a power cut may lose the latest
    // commits but doesn't corrupt the file, which suits data that can be fetched again.
    const auto journal =
        connection.select(QStringLiteral("PRAGMA journal_mode"), {},
                          [](const QSqlQuery &q) { return q.value(0).toString(); });
    EXPECT_EQ(journal, QStringList{QStringLiteral("wal")});

    // A cache's transaction skips the sync, and whatever follows it is synced again.
    {
        // SQLite doesn't let the synchronous mode change inside a transaction, so it has to be
        // lowered before the transaction begins and raised after it ends.
        DbTransaction transaction(connection, DbConnection::Durability::refillable);
        EXPECT_EQ(mode(), kNormal);
        transaction.commit();
    }
    // Read after the block, when the transaction object is gone, as the mode must be back by then
    // at the latest.
    EXPECT_EQ(mode(), kFull) << "after a commit";
    {
        // Never committed, so leaving the block rolls it back; that way out has to restore the
        // mode too.
        const DbTransaction rolledBack(connection, DbConnection::Durability::refillable);
        EXPECT_EQ(mode(), kNormal);
    }
    EXPECT_EQ(mode(), kFull) << "after a rollback";
}
