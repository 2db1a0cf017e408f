/*
 * Keeps a till's outbox of sales, its product cache and its list cache in one SQLite file, with
 * statements run on a database thread so that callers get futures instead of waiting. Public
 * methods capture their arguments by value and pass work to the queue in order of issue, which is
 * what makes a later read see an earlier write. Changed tables are then announced back on the
 * object's own thread, and the watches query anew from there. Product writes pass through
 * writeProducts, which numbers them and announces what they changed. Large catalogue reads leave
 * the queue for a second connection, but only once their view of the data is fixed.
 */
#include "core/db/app_database.h"

#include "core/db/db_schema.h"
#include "core/db/db_time.h"
#include "core/db/json_text.h"
#include "core/db/list_cache_data.h"
#include "core/db/product_list.h"
#include "core/db/product_rows.h"
#include "core/db/sql_values.h"
#include "core/observability/error_reporter.h"
#include "core/platform/clock.h"

#include <QDir>
#include <QSemaphore>
#include <QStandardPaths>

#include <atomic>
#include <exception>
#include <utility>

namespace corvanta {

namespace {

// The failure that brings the count to this number turns a waiting row into a failed one; see
// markAttemptFailed.
constexpr int kMaxAttempts = 10;

// The SQL pieces here end in a space because clauses are appended to them directly.
const QString kSelectOutbox = QStringLiteral("SELECT * FROM sales_outbox ");
// How many rows of the outbox match, from its tallies rather than its rows.
const QString kTalliedRows =
    QStringLiteral("SELECT COALESCE(SUM(row_count), 0) FROM outbox_tally ");
// Has two placeholders, to be bound with unsentStatuses() at the same position in the value list.
const QString kUnsent = QStringLiteral("status IN (?, ?) ");

// Rows the backend has not taken: still waiting, or given up after too many attempts. The number
// of entries must match the placeholders of kUnsent.
QVariantList unsentStatuses()
{
    return {QString(OutboxStatus::pending), QString(OutboxStatus::failed)};
}

// Each connection needs a name of its own, because Qt looks SQL connections up by name. The
// counter is atomic since reader threads ask for names as well as the database thread.
QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("corvanta-db-") + QString::number(++counter);
}

// Reads the first column of the first row; a query without rows counts as 0.
int countOf(DbConnection &connection, const QString &sql, const QVariantList &values)
{
    return connection.select(sql, values, [](const QSqlQuery &q) { return q.value(0).toInt(); })
        .value(0);
}

// Reads the store's row without its products. No value means that the store's catalogue was never
// saved or has been cleared, which callers tell apart from a saved catalogue that is empty.
std::optional<ProductCacheData> loadHeader(DbConnection &connection, const QString &storeId)
{
    const auto rows =
        connection.select(QStringLiteral("SELECT * FROM product_cache WHERE store_id = ?"),
                          {storeId}, sql_values::readRow<ProductCacheData>);
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

// The store's row and every product; the products are kept in rows of their own.
void saveProducts(DbConnection &connection, const QString &storeId,
                  const QList<JsonObject> &products, const std::optional<QString> &cursorId,
                  const std::optional<QString> &cursorUpdatedAt, Instant now)
{
    // The header and the product rows are separate statements, so the caller must hold a
    // transaction; otherwise a failure between them could leave a new cursor beside old products.
    ProductCacheCompanion row;
    row.storeId = storeId;
    // Not null: older clients declared the column so.
    row.payloadJson = QStringLiteral("");
    row.cachedAt = now;
    row.cursorUpdatedAt = cursorUpdatedAt;
    row.cursorId = cursorId;
    connection.insert(DbTable::productCache, row.assignments(), DbConnection::InsertMode::replace);
    product_rows::replaceAll(connection, storeId, products);
}

// Renews only the time of the cache. The cursor stays where it was, because a local edit says
// nothing about how far the backend's changes have been read.
void touchHeader(DbConnection &connection, const QString &storeId, Instant now)
{
    ProductCacheCompanion row;
    row.cachedAt = now;
    connection.update(DbTable::productCache, row.assignments(), QStringLiteral("store_id = ?"),
                      {storeId});
}

// Moves the store's cursor from `from` to `to` when it stands at `from`; false, with nothing
// written, when it does not or the store has no row.
bool advanceCursor(DbConnection &connection, const QString &storeId, const DeltaCursor &from,
                   const std::optional<DeltaCursor> &to, Instant now)
{
    ProductCacheCompanion row;
    row.cachedAt = now;
    row.cursorUpdatedAt = to ? std::optional(to->updatedAt) : std::nullopt;
    row.cursorId = to ? std::optional(to->id) : std::nullopt;
    // Both halves of the cursor must match, and the check is part of the update itself. A stored
    // cursor that is null never matches, since a comparison with NULL is not true in SQL.
    const bool moved =
        connection.update(
            DbTable::productCache, row.assignments(),
            QStringLiteral("store_id = ? AND cursor_updated_at = ? AND cursor_id = ?"),
            {storeId, from.updatedAt, from.id}) > 0;
    if (!moved)
        connection.takeTouched(); // the statement changed no row
    return moved;
}

QList<JsonObject> toObjects(const JsonArray &array)
{
    QList<JsonObject> objects;
    objects.reserve(array.size());
    for (const JsonValue &element : array)
        objects.append(element.toMap());
    return objects;
}

} // namespace

// The name and folder decide which file is opened: changing either would leave the sales still
// waiting in the existing file behind.
QString AppDatabase::defaultPath()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
        .filePath(QStringLiteral("kestrova.sqlite"));
}

// The context object has no parent, since Qt refuses to move a child object to another thread. It
// serves only as the address for queued calls; the connection itself is not created here but by
// the first task.
AppDatabase::AppDatabase(QString path, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _path(std::move(path))
    , _clock(clock)
    , _threadContext(std::make_unique<QObject>())
{
    _thread.setObjectName(QStringLiteral("database"));
    _threadContext->moveToThread(&_thread);
    _thread.start();
}

AppDatabase::~AppDatabase()
{
    // Every statement issued before runs first; the connection is closed on its own thread.
    QMetaObject::invokeMethod(
        _threadContext.get(),
        [this] {
            // Qt allows an SQL connection to be used only on the thread that created it, so it is
            // dropped there, before the event loop is told to end.
            _connection.reset();
            _thread.quit();
        },
        Qt::QueuedConnection);
    // Until this returns the queued tasks may still use the members through `this`, so the wait
    // must come before any member is destroyed.
    _thread.wait();
}

// Queues a task without blocking the caller; tasks run one at a time, in the order they were
// posted. A task has to catch its own exceptions, as Qt does not let them pass through its event
// loop.
void AppDatabase::post(std::function<void(DbConnection &)> task)
{
    QMetaObject::invokeMethod(
        _threadContext.get(),
        [this, task = std::move(task)] {
            // Created here rather than in the constructor so that the connection belongs to the
            // database thread.
            if (!_connection)
                _connection = std::make_unique<DbConnection>(_path, nextConnectionName());
            task(*_connection);
        },
        Qt::QueuedConnection);
}

// Carries news of a finished write to this object's thread. `tell` is run even when no table is
// named, which is how a product write that changed nothing still gets announced.
void AppDatabase::notify(DbTables tables, std::function<void()> tell)
{
    if (!tables && !tell)
        return;
    // Queued on this object, so listeners run on its thread whichever thread calls; Qt drops the
    // call if the object is destroyed first.
    QMetaObject::invokeMethod(
        this,
        [this, tables, tell = std::move(tell)] {
            // The specific news goes first: a listener to productCacheEdited knows which rows
            // changed before the general signals make others read again.
            if (tell)
                tell();
            if (!tables)
                return;
            Q_EMIT tablesChanged(tables);
            if (tables & DbTable::productCache)
                Q_EMIT productCacheChanged();
        },
        Qt::QueuedConnection);
}

// --- outbox

QFuture<qint64> AppDatabase::enqueue(Instant createdAt, QString endpoint, QString kind,
                                     QString offlineSyncId, JsonObject payload, double totalAmount,
                                     QString storeId, QString ownerUserId)
{
    // The future gives the id of the new row, by which the other outbox methods address it. The
    // credit part is worked out from the payload once and stored in a column, so that
    // queuedSalesSince can sum it in SQL without reading payloads.
    return run([=](DbConnection &connection) {
        OutboxCompanion row;
        row.createdAt = createdAt;
        row.endpoint = endpoint;
        row.kind = kind;
        row.offlineSyncId = offlineSyncId;
        row.payloadJson = jsonText(payload);
        row.totalAmount = totalAmount;
        row.creditDue = creditDueOf(payload, totalAmount);
        row.storeId = storeId;
        row.ownerUserId = std::optional(ownerUserId);
        return connection.insert(DbTable::outbox, row.assignments());
    });
}

QFuture<void> AppDatabase::markSynced(qint64 id, std::optional<QStringList> conflicts,
                                      std::optional<QString> receiptNumber)
{
    // One receipt takes the same path as a batch, so both store the same columns.
    return markSynced({OutboxReceipt{id, std::move(conflicts), std::move(receiptNumber)}});
}

QFuture<void> AppDatabase::markSynced(QList<OutboxReceipt> receipts)
{
    // Taken when the call is made, not when the database gets to it. The whole batch shares this
    // time, and pruneSyncedBefore later compares against it.
    const Instant now = _clock.now();
    return run([=](DbConnection &connection) {
        // One transaction for the batch: if a row fails, none of the receipts is recorded.
        DbTransaction transaction(connection);
        for (const OutboxReceipt &receipt : receipts) {
            OutboxCompanion row;
            row.status = QString(OutboxStatus::synced);
            row.lastAttemptAt = std::optional<Instant>(now);
            row.receiptNumber = receipt.receiptNumber;
            // An empty list of conflicts is stored like no list at all, so readers have one case
            // for "no conflicts".
            std::optional<QString> conflictsJson;
            if (receipt.conflicts && !receipt.conflicts->isEmpty())
                conflictsJson = jsonText(JsonArray::fromStringList(*receipt.conflicts));
            row.conflictsJson = conflictsJson;
            // The status is not a condition here, unlike in markAttemptFailed: a receipt settles a
            // row even if it had been given up.
            connection.update(DbTable::outbox, row.assignments(), QStringLiteral("id = ?"),
                              {receipt.id});
        }
        transaction.commit();
    });
}

QFuture<void> AppDatabase::markAttemptFailed(qint64 id, int currentRetryCount)
{
    const Instant now = _clock.now();
    return run([=](DbConnection &connection) {
        // The count comes from the caller's copy of the row, not from the database. With
        // kMaxAttempts at 10, a count of 8 becomes 9 and the row stays pending; a count of 9
        // becomes 10 and the row turns failed. Two reports made with the same count add only one
        // attempt.
        const int attempts = currentRetryCount + 1;
        OutboxCompanion row;
        row.retryCount = attempts;
        row.lastAttemptAt = std::optional<Instant>(now);
        row.status =
            QString(attempts < kMaxAttempts ? OutboxStatus::pending : OutboxStatus::failed);
        // A row that was meanwhile synced (or given up) never goes back to waiting.
        connection.update(DbTable::outbox, row.assignments(),
                          QStringLiteral("id = ? AND status = ?"),
                          {id, QString(OutboxStatus::pending)});
    });
}

QFuture<void> AppDatabase::pruneSyncedBefore(Instant before)
{
    // Only synced rows go, and only those last attempted strictly before the given time. A row
    // without an attempt time is kept, because comparing NULL is never true.
    return run([=](DbConnection &connection) {
        connection.write(
            DbTable::outbox,
            QStringLiteral("DELETE FROM sales_outbox WHERE status = ? AND last_attempt_at < ?"),
            {QString(OutboxStatus::synced), toDbSeconds(before)});
    });
}

QFuture<bool> AppDatabase::retryFailed(qint64 id)
{
    // Setting the count back to 0 gives the row a full set of attempts; otherwise its next failure
    // would give it up again at once. False means that the row is gone or is not failed, and
    // nothing was written.
    return run([=](DbConnection &connection) {
        OutboxCompanion row;
        row.retryCount = 0;
        row.status = QString(OutboxStatus::pending);
        return connection.update(DbTable::outbox, row.assignments(),
                                 QStringLiteral("id = ? AND status = ?"),
                                 {id, QString(OutboxStatus::failed)}) > 0;
    });
}

QFuture<bool> AppDatabase::discardFailed(qint64 id)
{
    // The status condition keeps a row that has gone back to waiting, or has been synced, from
    // being deleted by a late request. False means that nothing was deleted.
    return run([=](DbConnection &connection) {
        return connection.write(
                   DbTable::outbox,
                   QStringLiteral("DELETE FROM sales_outbox WHERE id = ? AND status = ?"),
                   {id, QString(OutboxStatus::failed)}) > 0;
    });
}

QFuture<QList<OutboxData>> AppDatabase::pendingSales(std::optional<OutboxPlace> after, int limit)
{
    // Reads waiting rows oldest first in pages, each continuing after the place of the last row
    // seen rather than at an offset, so rows synced between two pages cause no gaps.
    return run([after, limit](DbConnection &connection) {
        QVariantList values{QString(OutboxStatus::pending)};
        QString where = QStringLiteral("WHERE status = ? ");
        if (after) {
            where += QStringLiteral("AND (created_at, id) > (?, ?) ");
            // The id settles ties between rows of the same second. After the place (100, 7) come
            // (100, 8) and (101, 3), but not (100, 7) again. The values must follow the order of
            // the placeholders: status, time, id, limit.
            values << toDbSeconds(after->createdAt) << after->id;
        }
        values << limit;
        return connection.select(kSelectOutbox + where +
                                     QStringLiteral("ORDER BY created_at, id LIMIT ?"),
                                 values, sql_values::readRow<OutboxData>);
    });
}

// Waiting rows only; unsentCount also includes the failed ones.
QFuture<int> AppDatabase::pendingCount()
{
    return run([](DbConnection &connection) {
        return countOf(connection, kTalliedRows + QStringLiteral("WHERE status = ?"),
                       {QString(OutboxStatus::pending)});
    });
}

// Rows without an owner are not counted here; they fall to pendingCountOfOthers.
QFuture<int> AppDatabase::pendingCountOf(QString userId)
{
    return run([userId](DbConnection &connection) {
        return countOf(connection,
                       QStringLiteral("SELECT COUNT(*) FROM sales_outbox WHERE status = ? "
                                      "AND owner_user_id = ?"),
                       {QString(OutboxStatus::pending), userId});
    });
}

// IS NOT treats NULL as a value that differs, where <> would drop rows without an owner. With
// waiting rows of A, of B and of nobody, A has 1 of their own and 2 of others, so the two counts
// add up to all waiting rows.
QFuture<int> AppDatabase::pendingCountOfOthers(QString userId)
{
    return run([userId](DbConnection &connection) {
        return countOf(connection,
                       QStringLiteral("SELECT COUNT(*) FROM sales_outbox WHERE status = ? "
                                      "AND owner_user_id IS NOT ?"),
                       {QString(OutboxStatus::pending), userId});
    });
}

// Covers rows of every status, and leaves rows that already have an owner alone. The result is the
// number of rows adopted.
QFuture<int> AppDatabase::adoptUnownedRows(QString userId)
{
    return run([userId](DbConnection &connection) {
        return connection.write(
            DbTable::outbox,
            QStringLiteral("UPDATE sales_outbox SET owner_user_id = ? WHERE owner_user_id IS NULL"),
            {userId});
    });
}

// Moves waiting rows only; failed and synced ones keep their owner. IS NOT includes rows without
// an owner and skips the user's own, so the result counts real changes of hands.
QFuture<int> AppDatabase::takeOverPendingRows(QString userId)
{
    return run([userId](DbConnection &connection) {
        return connection.write(DbTable::outbox,
                                QStringLiteral("UPDATE sales_outbox SET owner_user_id = ? "
                                               "WHERE status = ? AND owner_user_id IS NOT ?"),
                                {userId, QString(OutboxStatus::pending), userId});
    });
}

QFuture<int> AppDatabase::unsentCount()
{
    return run([](DbConnection &connection) {
        return countOf(connection, kTalliedRows + QStringLiteral("WHERE ") + kUnsent,
                       unsentStatuses());
    });
}

QFuture<std::optional<OutboxData>> AppDatabase::rowById(qint64 id)
{
    return run([id](DbConnection &connection) -> std::optional<OutboxData> {
        const auto rows = connection.select(kSelectOutbox + QStringLiteral("WHERE id = ?"), {id},
                                            sql_values::readRow<OutboxData>);
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    });
}

// Gives no value once the row has been pruned or discarded, so a listener must expect the row to
// disappear.
DbWatch<std::optional<OutboxData>> *AppDatabase::watchRowById(qint64 id, QObject *parent)
{
    return watch<std::optional<OutboxData>>(
        DbTable::outbox, [this, id] { return rowById(id); }, parent);
}

// Counts failed rows along with waiting ones, as unsentCount does, unlike watchPendingCountOf,
// which counts only the waiting rows of one user.
DbWatch<int> *AppDatabase::watchPendingCount(QObject *parent)
{
    return watch<int>(
        DbTable::outbox, [this] { return unsentCount(); }, parent);
}

DbWatch<int> *AppDatabase::watchPendingCountOf(std::function<std::optional<QString>()> user,
                                               QObject *parent)
{
    // The user is asked for at each query instead of being fixed when the watch is made, so a
    // change of user shows at the next read.
    const auto query = [this, user = std::move(user)] {
        if (const std::optional<QString> id = user())
            return pendingCountOf(*id);
        // With nobody signed in the answer is 0. It still goes through the queue, so both branches
        // give the same kind of future.
        return run([](DbConnection &) { return 0; });
    };
    return watch<int>(DbTable::outbox, query, parent);
}

DbWatch<OutboxPage> *AppDatabase::watchPendingOfKind(QString kind, QString storeId,
                                                     std::function<int()> limit, QObject *parent)
{
    const auto query = [this, kind, storeId, limit] {
        // `limit` is called here, before the work is queued, so the caller's function never runs
        // on the database thread; the work sees only the resulting number.
        return run([kind, storeId, limit = limit()](DbConnection &connection) {
            const QString where = QStringLiteral("WHERE kind = ? AND store_id = ? AND ") + kUnsent;
            const QVariantList values = QVariantList{kind, storeId} + unsentStatuses();
            OutboxPage page;
            // Counts all unsent rows of the kind and store, so it can exceed the number of rows in
            // the page.
            page.total = countOf(connection, kTalliedRows + where, values);
            // The newest of each unsent status come in order from the index alone, `limit` of
            // each at most, whatever waits; only the rows shown are read whole.
            const QString newestOfStatus =
                QStringLiteral("SELECT id FROM (SELECT id, created_at FROM sales_outbox "
                               "WHERE kind = ? AND store_id = ? AND status = ? "
                               "ORDER BY created_at DESC, id DESC LIMIT ?)");
            QStringList branches;
            QVariantList newest;
            for (const QVariant &status : unsentStatuses()) {
                // The query wraps a second SELECT because SQLite does not accept ORDER BY and
                // LIMIT directly in a branch of UNION ALL.
                branches << newestOfStatus;
                // One set of values per branch, in the order of its placeholders.
                newest << kind << storeId << status << limit;
            }
            // Each branch gives up to `limit` ids, so the final sort and limit choose among them:
            // with a limit of 20, at most 40 ids come in and the newest 20 rows go out, whichever
            // status they have.
            page.rows =
                connection.select(kSelectOutbox + QStringLiteral("WHERE id IN (") +
                                      branches.join(QStringLiteral(" UNION ALL ")) +
                                      QStringLiteral(") ORDER BY created_at DESC, id DESC LIMIT ?"),
                                  newest + QVariantList{limit}, sql_values::readRow<OutboxData>);
            return page;
        });
    };
    return watch<OutboxPage>(DbTable::outbox, query, parent);
}

QFuture<QueuedTakings> AppDatabase::queuedSalesSince(QString storeId, Instant since)
{
    return run([storeId, since](DbConnection &connection) {
        // Whole quarters from the tally; the rows of the part of a quarter after `since`, if
        // the day does not start on one, from the outbox.
        const qint64 from = toDbSeconds(since);
        // Rounds up to the first quarter that lies wholly after `since`. If a quarter had 100
        // seconds, 250 would give (250 + 99) / 100 = 3: tallies count from 300 and single rows
        // from 250 to 299. A start of exactly 300 also gives 3 and leaves no single rows to read.
        // For a start at or before zero the tallies count from quarter 0.
        const qint64 firstQuarter = from > 0 ? (from + kTallySeconds - 1) / kTallySeconds : 0;
        const QVariantList unsentSales =
            QVariantList{QStringLiteral("sale"), storeId} + unsentStatuses();
        // Sums in whole cents, since adding many fractional amounts as doubles would gather
        // rounding errors.
        struct Sums
        {
            int count = 0;
            qint64 totalCents = 0;
            qint64 creditDueCents = 0;
        } sums;
        // Both statements below must select count, total and credit due in this order, as they
        // share this function.
        const auto add = [&sums](const QSqlQuery &q) {
            sums.count += q.value(0).toInt();
            sums.totalCents += q.value(1).toLongLong();
            sums.creditDueCents += q.value(2).toLongLong();
        };
        connection.forEachRow(
            QStringLiteral("SELECT COALESCE(SUM(row_count), 0), COALESCE(SUM(total_cents), 0), "
                           "COALESCE(SUM(credit_due_cents), 0) FROM outbox_tally "
                           "WHERE kind = ? AND store_id = ? AND ") +
                kUnsent + QStringLiteral("AND quarter >= ?"),
            unsentSales + QVariantList{firstQuarter}, add);
        // The upper bound is exclusive and equals the start of the first quarter taken from the
        // tallies, so no sale is counted twice or missed at the seam.
        connection.forEachRow(QStringLiteral("SELECT COUNT(*), COALESCE(SUM(%1), 0), "
                                             "COALESCE(SUM(%2), 0) FROM sales_outbox "
                                             "WHERE kind = ? AND store_id = ? AND ")
                                      .arg(centsOf(QStringLiteral("total_amount")),
                                           centsOf(QStringLiteral("credit_due"))) +
                                  kUnsent +
                                  QStringLiteral("AND created_at >= ? AND created_at < ?"),
                              unsentSales + QVariantList{from, firstQuarter * kTallySeconds}, add);
        return QueuedTakings::fromCents(sums.count, sums.totalCents, sums.creditDueCents);
    });
}

DbWatch<QueuedTakings> *
AppDatabase::watchQueuedSalesSince(QString storeId, std::function<Instant()> since, QObject *parent)
{
    // The start is asked for at each read, so a watch that outlives the day moves on to the new
    // one at its next query.
    return watch<QueuedTakings>(
        DbTable::outbox, [this, storeId, since] { return queuedSalesSince(storeId, since()); },
        parent);
}

// --- product cache

template <typename Result>
QFuture<Result>
AppDatabase::writeProducts(std::function<Result(DbConnection &, ProductCacheEdit &)> work)
{
    // Numbered when issued, before the work is queued, so the announcement can be matched to the
    // order of the calls. Work that leaves its edit untouched, as a full save or a clear does, is
    // announced with the default edit, which names no rows.
    const quint64 write = ++_productCacheWrites;
    // Filled in on the database thread, read on the UI thread once the write is done.
    auto edit = std::make_shared<ProductCacheEdit>();
    // Told before the writer's continuation, a failed write included: what it left behind is
    // unknown then.
    auto announce = [this, write, edit] { Q_EMIT productCacheEdited(write, *edit); };
    return run(
        [work = std::move(work), edit](DbConnection &connection) {
            // A failing write may already have listed changes that its transaction then takes
            // back; the edit is emptied so that these are not announced as made.
            try {
                return work(connection, *edit);
            } catch (...) {
                *edit = {};
                throw;
            }
        },
        std::move(announce));
}

QFuture<void> AppDatabase::saveProductCache(QString storeId, QList<JsonObject> products,
                                            std::optional<QString> cursorId,
                                            std::optional<QString> cursorUpdatedAt)
{
    const Instant now = _clock.now();
    // Replaces the whole catalogue and its cursor together, and leaves the edit at its default
    // since no list of single changes exists.
    return writeProducts<void>([=](DbConnection &connection, ProductCacheEdit &) {
        DbTransaction transaction(connection, DbConnection::Durability::refillable);
        saveProducts(connection, storeId, products, cursorId, cursorUpdatedAt, now);
        transaction.commit();
    });
}

QFuture<std::optional<ProductCacheData>> AppDatabase::loadProductCache(QString storeId)
{
    // Rebuilds the catalogue as one JSON text, because the stored payload column is kept empty.
    // The products' texts are joined without being parsed: {"a":1} and {"a":2} become
    // [{"a":1},{"a":2}], and a saved store without products gives [].
    return run([storeId](DbConnection &connection) -> std::optional<ProductCacheData> {
        auto header = loadHeader(connection, storeId);
        if (!header)
            return std::nullopt;
        QStringList texts;
        for (StoredProduct &product : product_rows::all(connection, storeId))
            texts.append(std::move(product.json));
        header->payloadJson = u'[' + texts.join(u',') + u']';
        return header;
    });
}

QFuture<std::optional<DeltaCursor>> AppDatabase::loadDeltaCursor(QString storeId)
{
    return run([storeId](DbConnection &connection) -> std::optional<DeltaCursor> {
        const auto header = loadHeader(connection, storeId);
        // A cursor is usable only with both halves. No value tells the caller to start from the
        // beginning, the case that applyProductDelta takes without `from`.
        if (!header || !header->cursorId || !header->cursorUpdatedAt)
            return std::nullopt;
        return DeltaCursor{*header->cursorId, *header->cursorUpdatedAt};
    });
}

QFuture<std::optional<QList<StoredProduct>>> AppDatabase::loadStoredProducts(QString storeId)
{
    // No value means never saved; an empty list means saved without products. The transaction lets
    // the check and the read see the same state, and needs no commit as nothing is written.
    return run([storeId](DbConnection &connection) -> std::optional<QList<StoredProduct>> {
        DbTransaction transaction(connection);
        if (!loadHeader(connection, storeId))
            return std::nullopt;
        return product_rows::all(connection, storeId);
    });
}

QFuture<QList<StoredProduct>> AppDatabase::loadStoredProductsById(QString storeId, QStringList ids)
{
    // The store's own row is not checked here, so the result does not tell an unsaved store from
    // ids that were not found.
    return run([storeId, ids](DbConnection &connection) {
        DbTransaction transaction(connection);
        return product_rows::firstWithIds(connection, storeId, ids);
    });
}

QFuture<bool> AppDatabase::readStoredProducts(QString storeId, qsizetype partSize,
                                              std::function<StoredTexts(StoredTexts)> take)
{
    // Shared because the queued task is held in a std::function, which must be copyable, while a
    // QPromise can only be moved.
    auto promise = std::make_shared<QPromise<bool>>();
    QFuture<bool> reading = promise->future();
    promise->start();
    // Reading a large catalogue takes seconds, and it waits whenever it is ahead of its decoders:
    // on the database thread it would hold up every statement meanwhile, a sale's included. It
    // runs on a connection of its own, whose transaction is begun here, in turn, so that it sees
    // exactly the writes issued before it.
    post([this, promise, storeId, partSize, take = std::move(take)](DbConnection &connection) {
        try {
            // The tables are brought up to date before another connection opens the file.
            connection.ensureOpen();
        } catch (...) {
            // The failure reaches the caller through the future. Finishing is needed on this path
            // too, or whoever waits for the future would never go on.
            promise->setException(std::current_exception());
            promise->finish();
            return;
        }
        // Holds the database thread until the reader has fixed its view; without it, writes queued
        // after this read could run first and show up in it.
        QSemaphore begun;
        // Takes copies of everything but the semaphore, because the read goes on after this task
        // has returned. `take` therefore runs on a reader thread, or on the database thread when
        // no reader is free.
        const auto read = [&begun, path = _path, promise, storeId, partSize, take] {
            bool released = false;
            const auto release = [&] {
                // Releases at most once. The semaphore is gone as soon as the waiting task
                // returns, so a failure later in the read must not touch it again.
                if (!std::exchange(released, true))
                    begun.release();
            };
            try {
                // Created inside the read so that the connection belongs to the thread that uses
                // it.
                DbConnection reader(path, nextConnectionName());
                DbTransaction transaction(reader);
                // The first read fixes what the transaction sees.
                const bool stored = loadHeader(reader, storeId).has_value();
                release();
                if (stored)
                    product_rows::readParts(reader, storeId, partSize, take);
                // Added after the last part has been handed over, so a result of true means the
                // whole catalogue was read; false means the store has none saved.
                promise->addResult(stored);
            } catch (...) {
                // A failure before the first read must also release, or the database thread would
                // wait for ever.
                release();
                promise->setException(std::current_exception());
            }
            promise->finish();
        };
        // With every reader busy, the read runs here, as the other statements do.
        if (!_readers.tryStart(read))
            read();
        // If the read ran on this thread it has already released, so this returns at once.
        begun.acquire();
    });
    return reading;
}

QFuture<bool> AppDatabase::applyProductDelta(QString storeId, QList<JsonObject> changed,
                                             QStringList deletedIds,
                                             std::optional<DeltaCursor> from,
                                             std::optional<DeltaCursor> to,
                                             QList<QByteArray> changedTexts)
{
    const Instant now = _clock.now();
    // With `from`, changes are written row by row onto a catalogue standing at that cursor;
    // without it, they form a first catalogue. The result is false, with nothing written, when the
    // stored state does not fit, for instance because another delta got there first.
    return writeProducts<bool>([=](DbConnection &connection, ProductCacheEdit &edit) {
        DbTransaction transaction(connection, DbConnection::Durability::refillable);
        if (from) {
            // The cursor is checked and moved by one statement, rolled back with the rest when
            // a row fails.
            if (!advanceCursor(connection, storeId, *from, to, now)) {
                // Says outright that no row changed; the default edit would leave listeners not
                // knowing.
                edit.kind = ProductCacheEdit::Kind::nothing;
                return false;
            }
            edit.kind = ProductCacheEdit::Kind::rows;
            edit.storeId = storeId;
            // Changed products are written before deletions are applied, so an id in both lists
            // ends up removed.
            edit.changes = product_rows::putAll(connection, storeId, changed, changedTexts);
            for (const QString &id : deletedIds)
                edit.changes.append(product_rows::remove(connection, storeId, id));
            edit.changes.append(product_rows::removeWithoutId(connection, storeId));
        } else {
            // From the start: only a store without a row or without a cursor takes it.
            if (const auto stored = loadHeader(connection, storeId);
                stored && (stored->cursorUpdatedAt || stored->cursorId)) {
                // A store that already has a cursor is further along than a start from nothing, so
                // its catalogue is not overwritten.
                edit.kind = ProductCacheEdit::Kind::nothing;
                return false;
            }
            const JsonArray merged = product_list::mergeDelta(std::nullopt, changed, deletedIds);
            // The whole catalogue is replaced here, so the edit keeps its default instead of
            // listing rows.
            saveProducts(connection, storeId, toObjects(merged),
                         to ? std::optional(to->id) : std::nullopt,
                         to ? std::optional(to->updatedAt) : std::nullopt, now);
        }
        transaction.commit();
        return true;
    });
}

QFuture<void> AppDatabase::editRows(QString storeId,
                                    std::function<QList<ProductRowChange>(DbConnection &)> edit)
{
    const Instant now = _clock.now();
    // Read and write in one transaction: overlapping edits of a store lose nothing.
    return writeProducts<void>([=](DbConnection &connection, ProductCacheEdit &made) {
        // Set first so that both early returns are announced as no change. The real changes are
        // filled in only after the commit.
        made.kind = ProductCacheEdit::Kind::nothing;
        DbTransaction transaction(connection, DbConnection::Durability::refillable);
        // An edit does not create a store's cache: a single patched product would otherwise pass
        // for the complete catalogue.
        if (!loadHeader(connection, storeId))
            return;
        QList<ProductRowChange> changes = edit(connection);
        // Leaving here keeps the time of the cache as it was, and the transaction ends without a
        // commit.
        if (changes.isEmpty())
            return;
        touchHeader(connection, storeId, now);
        transaction.commit();
        made = {ProductCacheEdit::Kind::rows, storeId, std::move(changes)};
    });
}

QFuture<void> AppDatabase::patchProductCache(QString storeId, JsonObject product)
{
    return editRows(storeId, [storeId, product](DbConnection &connection) {
        return product_rows::put(connection, storeId, product);
    });
}

QFuture<void> AppDatabase::removeFromProductCache(QString storeId, QString productId)
{
    return editRows(storeId, [storeId, productId](DbConnection &connection) {
        return product_rows::remove(connection, storeId, productId);
    });
}

QFuture<void> AppDatabase::patchProductFields(QString storeId,
                                              QHash<QString, JsonObject> fieldsById)
{
    // The fields of all listed products are set within the one transaction of editRows, so a
    // failure leaves none of them patched. The changes come in the hash's order, which is not
    // fixed.
    return editRows(storeId, [storeId, fieldsById](DbConnection &connection) {
        QList<ProductRowChange> changes;
        for (auto it = fieldsById.constBegin(); it != fieldsById.constEnd(); ++it) {
            const JsonObject &fields = it.value();
            changes.append(
                product_rows::edit(connection, storeId, it.key(), [&fields](JsonObject &product) {
                    product_list::setFields(product, fields);
                }));
        }
        return changes;
    });
}

QFuture<void> AppDatabase::patchProductStock(QString storeId, QHash<QString, double> changeById)
{
    // Takes differences, not new stock levels. Each is applied to the product as read in the same
    // transaction, so overlapping calls build on one another instead of overwriting.
    return editRows(storeId, [storeId, changeById](DbConnection &connection) {
        QList<ProductRowChange> changes;
        for (auto it = changeById.constBegin(); it != changeById.constEnd(); ++it) {
            const double change = it.value();
            changes.append(
                product_rows::edit(connection, storeId, it.key(), [change](JsonObject &product) {
                    product_list::addStock(product, change);
                }));
        }
        return changes;
    });
}

// --- list cache

QFuture<void> AppDatabase::saveList(QString storeId, QString key, JsonArray list)
{
    const Instant now = _clock.now();
    return run([=](DbConnection &connection) {
        ListCacheCompanion row;
        row.storeId = storeId;
        row.key = key;
        row.payloadJson = jsonText(list);
        row.cachedAt = now;
        // Replace mode lets a later save under the same store and key take the place of the
        // earlier one.
        connection.insert(DbTable::listCache, row.assignments(), DbConnection::InsertMode::replace);
    });
}

QFuture<std::optional<JsonArray>> AppDatabase::loadList(QString storeId, QString key)
{
    // Gives no value both when nothing was saved and when the text cannot be read as an array, so
    // a caller treats a damaged entry as a missing one.
    return run([storeId, key](DbConnection &connection) -> std::optional<JsonArray> {
        const auto rows = connection.select(
            QStringLiteral("SELECT * FROM list_cache WHERE store_id = ? AND key = ?"),
            {storeId, key}, sql_values::readRow<ListCacheData>);
        if (rows.isEmpty())
            return std::nullopt;
        auto list = decodeJsonArray(rows.first().payloadJson);
        // The damaged row is reported but not deleted, so each load reports it again until
        // saveList replaces it.
        if (!list) {
            ErrorReporter::report(
                std::make_exception_ptr(std::runtime_error("cached list is not a JSON array")),
                QStringLiteral("AppDatabase.loadList key=") + key);
        }
        return list;
    });
}

// --- whole database

QFuture<int> AppDatabase::clearAll()
{
    // Deletes unsent sales too; clearAllButUnsent keeps them.
    return clearTables(false);
}

QFuture<int> AppDatabase::clearAllButUnsent()
{
    return clearTables(true);
}

QFuture<int> AppDatabase::clearTables(bool keepUnsent)
{
    // Goes through writeProducts because the product cache is emptied as well, and its listeners
    // must hear of it. All tables are cleared in one transaction, so a failure leaves everything
    // in place.
    return writeProducts<int>([keepUnsent](DbConnection &connection, ProductCacheEdit &) {
        DbTransaction transaction(connection);
        connection.write(DbTable::productCache, QStringLiteral("DELETE FROM product_cache"), {});
        connection.write(DbTable::productCache, QStringLiteral("DELETE FROM product_cache_item"),
                         {});
        connection.write(DbTable::listCache, QStringLiteral("DELETE FROM list_cache"), {});
        // Keeping the unsent rows means deleting only the synced ones, so both waiting and failed
        // sales stay. The result counts outbox rows alone, not those of the caches.
        const int outboxRows =
            keepUnsent
                ? connection.write(DbTable::outbox,
                                   QStringLiteral("DELETE FROM sales_outbox WHERE status = ?"),
                                   {QString(OutboxStatus::synced)})
                : connection.write(DbTable::outbox, QStringLiteral("DELETE FROM sales_outbox"), {});
        transaction.commit();
        return outboxRows;
    });
}

} // namespace corvanta
