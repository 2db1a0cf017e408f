/*
 * Exercises the sales outbox of the database: queueing a row, marking attempts as failed or
 * synced, reading, handing over, pruning and clearing. A row starts as pending and ends as synced
 * or, when its attempts run out, as failed; failed rows still count as unsent. The later tests
 * cover the watches, which run their query again when a table they read changes, and the tallies
 * that must agree with the rows after every write. Times come from a clock that the tests move by
 * hand, so ages and cutoffs are exact.
 */
#include "core/db/database_error.h"
#include "support/qt_printers.h"
#include "support/queued_takings_from.h"
#include "support/temp_database.h"

#include <QElapsedTimer>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

#include <bit>
#include <memory>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// Builds the smallest payload these tests need, so that the stored JSON can be compared with a
// freshly built copy.
JsonObject payloadOf(double total)
{
    JsonObject payload;
    payload.insert(QStringLiteral("total"), total);
    return payload;
}

// GoogleTest builds a new fixture for each test, so each begins with its own database and clock
// and no rows left over.
class Outbox : public ::testing::Test
{
protected:
    // Queues a row whose amount and payload both say 12.5. Without a time it takes the clock's
    // present one, so tests about order pass their own times and tests about age move the clock.
    qint64 enqueue(const char *syncId, const char *kind = "sale", const char *store = "store-1",
                   std::optional<Instant> createdAt = std::nullopt, const char *owner = "u1")
    {
        return await(file.db.enqueue(createdAt.value_or(file.clock.now()), QStringLiteral("/sync"),
                                     QString::fromUtf8(kind), QString::fromUtf8(syncId),
                                     payloadOf(12.5), 12.5, QString::fromUtf8(store),
                                     QString::fromUtf8(owner)));
    }
    // Expects the row to exist: value() throws on an empty answer. Tests about deleted rows call
    // rowById() directly instead.
    OutboxData row(qint64 id) { return await(file.db.rowById(id)).value(); }
    // Reads the stored column past the OutboxData mapping, so that a NULL can be told from an
    // empty text or list. The name becomes part of the SQL, as a column name cannot be bound as a
    // value.
    QVariant column(qint64 id, const char *name)
    {
        return file
            .raw(QStringLiteral("SELECT %1 FROM sales_outbox WHERE id = %2")
                     .arg(QLatin1String(name))
                     .arg(id))
            .value(0)
            .value(0);
    }

    TempDatabase file;
};

} // namespace

TEST_F(Outbox, EnqueueStoresAPendingRowWithWholeSeconds)
{
    const qint64 id = enqueue("sync-a");
    const OutboxData stored = row(id);
    EXPECT_EQ(stored.kind, QStringLiteral("sale"));
    EXPECT_EQ(stored.offlineSyncId, QStringLiteral("sync-a"));
    EXPECT_EQ(stored.status, QString(OutboxStatus::pending));
    EXPECT_EQ(stored.retryCount, 0);
    EXPECT_EQ(stored.ownerUserId, QStringLiteral("u1"));
    EXPECT_EQ(stored.payload(), payloadOf(12.5));
    EXPECT_EQ(stored.totalAmount, 12.5);
    // Written at 12:00:00.900, read back as 12:00:00.
    EXPECT_EQ(stored.createdAt, at("2024-03-05T12:00:00Z"));
    // A new row has not been tried or answered, so all three of these stay empty until a later
    // mark fills them.
    EXPECT_FALSE(stored.lastAttemptAt || stored.receiptNumber || stored.conflictsJson);
    // Until the backend gives a receipt number the row's own id serves, so row 1 reads as T1.
    EXPECT_EQ(stored.provisionalReceipt(), QStringLiteral("T") + QString::number(id));
}

TEST_F(Outbox, ASyncIdIsQueuedOnlyOnce)
{
    enqueue("sync-a");
    // The second insert is refused, not merged or replaced, and the count below shows that the
    // first row is still waiting.
    EXPECT_THROW(enqueue("sync-a"), DatabaseError);
    EXPECT_EQ(await(file.db.pendingCount()), 1);
}

TEST_F(Outbox, TheTenthFailedAttemptIsFinal)
{
    const qint64 id = enqueue("sync-a");
    file.clock.advance(5s);
    // The second argument is the number of failures before this one. The row itself still holds 0,
    // yet it ends at 9, so the new count comes from the argument and not from the stored value.
    await(file.db.markAttemptFailed(id, 8));
    EXPECT_EQ(row(id).status, QString(OutboxStatus::pending));
    EXPECT_EQ(row(id).retryCount, 9);
    EXPECT_EQ(row(id).lastAttemptAt, at("2024-03-05T12:00:05Z"));

    // 9 + 1 reaches the limit of ten, and the row turns to failed in the same write.
    await(file.db.markAttemptFailed(id, 9));
    EXPECT_EQ(row(id).status, QString(OutboxStatus::failed));
    EXPECT_EQ(row(id).retryCount, 10);
    EXPECT_EQ(await(file.db.pendingCount()), 0);
    // Giving up removes the row from the pending count and list but not from the unsent count, so
    // the sale is not lost from view.
    EXPECT_EQ(await(file.db.unsentCount()), 1);
    EXPECT_TRUE(await(file.db.pendingSales()).isEmpty());
}

TEST_F(Outbox, AFailedAttemptNeverReopensASyncedRow)
{
    const qint64 id = enqueue("sync-a");
    await(file.db.markSynced(id, std::nullopt, QStringLiteral("R-1")));
    // A late failure report, such as one arriving after the success, has to leave both the status
    // and the retry count alone.
    await(file.db.markAttemptFailed(id, 0));
    EXPECT_EQ(row(id).status, QString(OutboxStatus::synced));
    EXPECT_EQ(row(id).retryCount, 0);
}

TEST_F(Outbox, MarkSyncedStoresReceiptAndConflictsOrNull)
{
    const qint64 plain = enqueue("sync-a");
    const qint64 noted = enqueue("sync-b");
    const qint64 waiting = enqueue("sync-c");
    // An empty list of conflicts is stored as NULL and not as an empty JSON array, as the raw
    // column shows further down.
    await(file.db.markSynced(plain, QStringList(), std::nullopt));
    // A batch writes each row with its own answer and leaves the others alone.
    await(file.db.markSynced(
        {OutboxReceipt{noted, QStringList{QStringLiteral("price changed"), QStringLiteral("x")},
                       QStringLiteral("R-7")},
         OutboxReceipt{waiting + 100, std::nullopt, QStringLiteral("R-8")}}));
    EXPECT_EQ(row(waiting).status, QString(OutboxStatus::pending));

    EXPECT_TRUE(column(plain, "conflicts_json").isNull());
    EXPECT_TRUE(column(plain, "receipt_number").isNull());
    EXPECT_TRUE(row(plain).conflicts().isEmpty());
    EXPECT_EQ(row(plain).status, QString(OutboxStatus::synced));
    // Marking a row as synced also records the attempt, in whole seconds: the clock stands at
    // 12:00:00.900.
    EXPECT_EQ(row(plain).lastAttemptAt, at("2024-03-05T12:00:00Z"));

    EXPECT_EQ(column(noted, "conflicts_json").toString(),
              QStringLiteral("[\"price changed\",\"x\"]"));
    EXPECT_EQ(row(noted).conflicts(),
              (QStringList{QStringLiteral("price changed"), QStringLiteral("x")}));
    EXPECT_EQ(row(noted).receiptNumber, QStringLiteral("R-7"));
}

TEST_F(Outbox, ConflictsReadOnlyFromAnArray)
{
    OutboxData data;
    // NULL and a JSON object both read as no conflicts. Inside an array every entry is turned into
    // text, so the number 2 becomes "2" and true becomes "true".
    const struct
    {
        std::optional<QString> stored;
        QStringList want;
    } cases[] = {
        {std::nullopt, {}},
        {QStringLiteral("{\"a\":1}"), {}},
        {QStringLiteral("[\"a\",2,true]"),
         {QStringLiteral("a"), QStringLiteral("2"), QStringLiteral("true")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.value_or(QStringLiteral("NULL")).toStdString());
        data.conflictsJson = c.stored;
        EXPECT_EQ(data.conflicts(), c.want);
    }
    // The payload is stricter than the conflicts: JSON that is not an object throws and does not
    // read as empty.
    data.payloadJson = QStringLiteral("[1]");
    EXPECT_ANY_THROW(data.payload());
}

TEST_F(Outbox, PruneDeletesOnlyOldSyncedRows)
{
    // These three rows share one creation time, so only their status can explain why one is
    // deleted and the others stay.
    const qint64 oldSynced = enqueue("a");
    const qint64 oldPending = enqueue("b");
    const qint64 oldFailed = enqueue("c");
    await(file.db.markSynced(oldSynced, std::nullopt, std::nullopt));
    await(file.db.markAttemptFailed(oldPending, 0));
    await(file.db.markAttemptFailed(oldFailed, 9));
    file.clock.advance(48h);
    const qint64 recentSynced = enqueue("d");
    await(file.db.markSynced(recentSynced, std::nullopt, std::nullopt));

    file.clock.advance(24h * 6);
    // The clock has moved 48 h + 144 h = 8 days, so the cutoff lies 24 h after the start. The
    // first synced row is older than that, while the recent one, written at 48 h, is younger and
    // stays.
    await(file.db.pruneSyncedBefore(file.clock.now() - 7 * 24h));

    EXPECT_FALSE(await(file.db.rowById(oldSynced)));
    EXPECT_TRUE(await(file.db.rowById(oldPending)));
    EXPECT_TRUE(await(file.db.rowById(oldFailed)));
    EXPECT_TRUE(await(file.db.rowById(recentSynced)));
}

TEST_F(Outbox, PendingRowsAreOldestFirstAcrossKindsAndStores)
{
    // Queued latest first, so an answer ordered by id would fail. The oldest row of all is marked
    // synced and must not appear.
    const qint64 late = enqueue("late", "sale", "s1", at("2024-03-05T12:00:09Z"));
    const qint64 early = enqueue("early", "expense", "s2", at("2024-03-05T12:00:01Z"));
    const qint64 sent = enqueue("sent", "purchase", "s1", at("2024-03-05T12:00:00Z"));
    await(file.db.markSynced(sent, std::nullopt, std::nullopt));

    QList<qint64> ids;
    for (const OutboxData &r : await(file.db.pendingSales()))
        ids.append(r.id);
    EXPECT_EQ(ids, (QList<qint64>{early, late}));
    EXPECT_EQ(await(file.db.pendingCount()), 2);
}

TEST_F(Outbox, PendingRowsReadInChunksGiveTheWholeListOnce)
{
    // Ids and times disagree on the order: the time decides, the id only among equal times.
    const struct
    {
        const char *syncId;
        const char *at;
    } queued[] = {{"c", "2024-03-05T12:00:03Z"},    {"a", "2024-03-05T12:00:01Z"},
                  {"b1", "2024-03-05T12:00:02Z"},   {"b2", "2024-03-05T12:00:02Z"},
                  {"sent", "2024-03-05T12:00:00Z"}, {"d", "2024-03-05T12:00:04Z"}};
    QHash<qint64, QString> syncIds;
    // Maps the new ids to the sync ids, because the one row to be marked as sent is looked up by
    // its name below.
    for (const auto &row : queued)
        syncIds.insert(enqueue(row.syncId, "sale", "store-1", at(row.at)), row.syncId);
    await(file.db.markSynced(syncIds.key(QStringLiteral("sent")), std::nullopt, std::nullopt));
    const QStringList whole{"a", "b1", "b2", "c", "d"};

    // The limits cover a chunk that ends between b1 and b2 (1 and 2), one that holds the list
    // exactly (5) and one larger than it (8).
    for (int limit : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(limit);
        QStringList read;
        // An empty place means reading from the start of the list.
        std::optional<OutboxPlace> after;
        // A limit of 1 needs six passes, five rows and an empty answer. The cap of ten ends the
        // loop if the place should ever fail to move on.
        for (int chunk = 0; chunk < 10; ++chunk) {
            const QList<OutboxData> rows = await(file.db.pendingSales(after, limit));
            ASSERT_LE(rows.size(), limit);
            for (const OutboxData &r : rows)
                read.append(r.offlineSyncId);
            if (rows.isEmpty())
                break;
            // The place holds the time and the id. With the time alone, a chunk ending at b1 would
            // either skip b2, which has the same second, or give b1 again.
            after = OutboxPlace{rows.last().createdAt, rows.last().id};
        }
        EXPECT_EQ(read, whole);
    }
}

// Only waiting rows change hands; what was sent or given up on keeps the user who queued it.
TEST_F(Outbox, WaitingRowsAreCountedAndHandedOverByTheirUser)
{
    // User u1 has one waiting row, u2 has one waiting and one given up, and u3 has one already
    // sent, so each count below can be told from a count of all rows.
    const qint64 mine = enqueue("a", "sale", "s1", std::nullopt, "u1");
    const qint64 theirs = enqueue("b", "sale", "s1", std::nullopt, "u2");
    const qint64 failed = enqueue("c", "sale", "s1", std::nullopt, "u2");
    const qint64 synced = enqueue("d", "expense", "s2", std::nullopt, "u3");
    await(file.db.markAttemptFailed(failed, 9));
    await(file.db.markSynced(synced, std::nullopt, std::nullopt));
    EXPECT_EQ(await(file.db.pendingCountOf(QStringLiteral("u1"))), 1);
    EXPECT_EQ(await(file.db.pendingCountOf(QStringLiteral("u2"))), 1);
    EXPECT_EQ(await(file.db.pendingCountOfOthers(QStringLiteral("u1"))), 1);
    // A user without rows sees the waiting rows of everybody else: one of u1 and one of u2.
    EXPECT_EQ(await(file.db.pendingCountOfOthers(QStringLiteral("u9"))), 2);

    // The result counts the rows that changed hands, so the row that u1 already owned is not part
    // of it.
    EXPECT_EQ(await(file.db.takeOverPendingRows(QStringLiteral("u1"))), 1);
    EXPECT_EQ(row(mine).ownerUserId, QStringLiteral("u1"));
    EXPECT_EQ(row(theirs).ownerUserId, QStringLiteral("u1"));
    EXPECT_EQ(row(failed).ownerUserId, QStringLiteral("u2"));
    EXPECT_EQ(row(synced).ownerUserId, QStringLiteral("u3"));
    EXPECT_EQ(await(file.db.pendingCountOf(QStringLiteral("u1"))), 2);
    EXPECT_EQ(await(file.db.pendingCountOfOthers(QStringLiteral("u1"))), 0);
}

TEST_F(Outbox, ClearAllEmptiesEveryTableAndCountsOutboxRows)
{
    EXPECT_EQ(await(file.db.clearAll()), 0);
    enqueue("a");
    enqueue("b");
    // Fills both caches so that the check below shows them emptied, while the result of 2 shows
    // that only outbox rows are counted.
    await(file.db.saveProductCache(QStringLiteral("s1"), {}, std::nullopt, std::nullopt));
    await(file.db.saveList(QStringLiteral("s1"), QStringLiteral("k"), {}));
    EXPECT_EQ(await(file.db.clearAll()), 2);
    for (const char *table : {"sales_outbox", "product_cache", "list_cache"}) {
        EXPECT_EQ(file.raw(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table))
                      .value(0)
                      .value(0)
                      .toInt(),
                  0)
            << table;
    }
}

TEST_F(Outbox, WatchesFollowTheTable)
{
    const qint64 id = enqueue("a", "sale", "s1", at("2024-03-05T12:00:01Z"));
    QObject owner;
    auto *rowWatch = file.db.watchRowById(id, &owner);
    auto *count = file.db.watchPendingCount(&owner);
    auto *sales = file.db.watchPendingOfKind(
        QStringLiteral("sale"), QStringLiteral("s1"), [] { return 10; }, &owner);
    // The first answers arrive through the event loop, and value() is empty until then. For the
    // row watch there are two levels: the outer one says that an answer came, the inner one
    // whether the row exists.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return rowWatch->value() && count->value() && sales->value(); }));
    EXPECT_EQ(rowWatch->value()->value().status, QString(OutboxStatus::pending));
    EXPECT_EQ(*count->value(), 1);

    // Newest first; other kinds and stores stay out.
    const qint64 newer = enqueue("b", "sale", "s1", at("2024-03-05T12:00:05Z"));
    enqueue("c", "expense", "s1");
    enqueue("d", "sale", "s2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales->value()->rows.size() == 2; }));
    EXPECT_EQ(sales->value()->rows.at(0).id, newer);
    EXPECT_EQ(sales->value()->rows.at(1).id, id);
    EXPECT_EQ(sales->value()->total, 2);

    // A row given up on stays in view, marked failed; a synced row leaves.
    await(file.db.markAttemptFailed(id, 9));
    await(file.db.markSynced(newer, std::nullopt, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return sales->value()->rows.size() == 1; }));
    EXPECT_EQ(sales->value()->rows.at(0).status, QString(OutboxStatus::failed));
    EXPECT_EQ(sales->value()->total, 1);
    // The watched count takes in the failed row as well: a was given up, c and d still wait, and
    // only the synced b is left out.
    EXPECT_TRUE(QTest::qWaitFor([&] { return *count->value() == 3; }));

    await(file.db.clearAll());
    // Once the row is deleted the watch still holds an answer, but one with no row in it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rowWatch->value()->has_value(); }));
}

// A drain writes rows in bursts: a watch runs one query at a time, however many changes it hears
// meanwhile, and one more after it for those changes. The answer it waited for still shows.
TEST_F(Outbox, AWatchRunsOnceAtATimeAndOnceMoreForTheChangesMeanwhile)
{
    // Each run of the query gets a promise that the test completes by hand, so it decides how long
    // a run stays open. They are held by shared pointer because a QPromise cannot be copied.
    QList<std::shared_ptr<QPromise<int>>> runs;
    // Declared after the list of runs and therefore destroyed before it, as the watch's query
    // refers to that list.
    QObject owner;
    auto *watch = file.db.watch<int>(
        DbTable::outbox,
        [&runs] {
            runs.append(std::make_shared<QPromise<int>>());
            runs.last()->start();
            return runs.last()->future();
        },
        &owner);
    QSignalSpy changed(watch, &DbWatchBase::changed);
    const auto answer = [&runs](qsizetype run, int value) {
        runs[run]->addResult(value);
        runs[run]->finish();
    };
    // The first run starts while the watch is being created, without a turn of the event loop.
    ASSERT_EQ(runs.size(), 1);

    // Five changes arrive while the first run is open. They start nothing now and together lead to
    // one further run after the answer.
    for (int i = 0; i < 5; ++i)
        Q_EMIT file.db.tablesChanged(DbTable::outbox);
    Q_EMIT file.db.tablesChanged(DbTable::productCache);
    EXPECT_EQ(runs.size(), 1);
    answer(0, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 2; }));
    // The first answer is shown although changes came during its run; waiting for the second would
    // leave the screen empty for longer.
    EXPECT_EQ(watch->value(), 1);
    EXPECT_EQ(changed.size(), 1);

    answer(1, 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->value() == 2; }));
    EXPECT_EQ(runs.size(), 2) << "nothing changed while the second run ran";

    // Only a change of a table it reads runs it again.
    Q_EMIT file.db.tablesChanged(DbTable::listCache);
    EXPECT_EQ(runs.size(), 2);
    // The signal carries a set of tables, and it is enough that one of them is read by the watch.
    Q_EMIT file.db.tablesChanged(DbTable::outbox | DbTable::listCache);
    ASSERT_TRUE(QTest::qWaitFor([&] { return runs.size() == 3; }));
    answer(2, 2);

    // After a quiet spell a change runs it at once.
    QElapsedTimer quiet;
    // Waits out the spacing between runs, so that the next change has no reason to be held back.
    // The check right after the signal then shows that the fourth run started within the emit
    // itself.
    quiet.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return quiet.hasExpired(DbWatchBase::kSpacing.count()); }));
    Q_EMIT file.db.tablesChanged(DbTable::outbox);
    EXPECT_EQ(runs.size(), 4);
    answer(3, 3);
}

// Every write of a drain is told to the watches: a watch runs at most every kSpacing meanwhile,
// however fast the writes come, and ends on the count after the last one.
TEST_F(Outbox, AWatchFollowsABurstOfWritesSpacedOutAndEndsOnTheLastCount)
{
    // Counts the runs of the query, which calls the real database here, unlike the test above with
    // its promises.
    int runs = 0;
    QObject owner;
    auto *count = file.db.watch<int>(
        DbTable::outbox,
        [&] {
            ++runs;
            return file.db.unsentCount();
        },
        &owner);
    // The first run has to be over before the burst begins, since it is taken off the count of
    // runs at the end.
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->value() == 0; }));
    QSignalSpy changed(count, &DbWatchBase::changed);
    QElapsedTimer burst;
    burst.start();
    constexpr int kWrites = 150;
    for (int i = 0; i < kWrites; ++i)
        enqueue(QByteArray::number(i).constData());
    ASSERT_TRUE(QTest::qWaitFor([&] { return count->value() == kWrites; }));
    // One run for each full spacing that passed, plus one at either end. A burst lasting 3.5
    // spacings allows 3 + 2 = 5 runs, far fewer than the 150 writes.
    const qint64 runsAllowed = burst.elapsed() / DbWatchBase::kSpacing.count() + 2;
    EXPECT_LE(runs - 1, runsAllowed);
    EXPECT_LE(changed.size(), runsAllowed);
}

// The list reads the newest rows only, however many wait, and tells how many there are in all;
// the number it shows is asked for at each run, the same second ordered by id.
TEST_F(Outbox, APageOfPendingRowsIsTheNewestAndCountsTheRest)
{
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) {
        const QByteArray syncId = "r" + QByteArray::number(i);
        // All five rows share one second, so only the id can order them. Prepending keeps the list
        // in the order expected on screen, newest first.
        ids.prepend(enqueue(syncId.constData(), "sale", "s1", at("2024-03-05T12:00:00Z")));
    }
    const qint64 newest = enqueue("newest", "sale", "s1", at("2024-03-05T12:00:01Z"));
    // These two are the newest rows of all, so they would head the page if the store or the kind
    // were not filtered.
    enqueue("other-store", "sale", "s2", at("2024-03-05T13:00:00Z"));
    enqueue("other-kind", "expense", "s1", at("2024-03-05T13:00:00Z"));
    ids.prepend(newest);
    int limit = 2;
    QObject owner;
    // The limit is passed as a function over a local variable, so a later change of that variable
    // takes effect at the next run.
    auto *page = file.db.watchPendingOfKind(
        QStringLiteral("sale"), QStringLiteral("s1"), [&limit] { return limit; }, &owner);
    const auto shown = [page] {
        QList<qint64> shownIds;
        for (const OutboxData &row : page->value()->rows)
            shownIds.append(row.id);
        return shownIds;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->value().has_value(); }));
    EXPECT_EQ(shown(), ids.mid(0, 2));
    // The total covers all six sales of the store, though the page holds only two of them.
    EXPECT_EQ(page->value()->total, 6);

    limit = 4;
    // Changing the limit touches no table, so the watch has to be told to run again.
    page->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->value()->rows.size() == 4; }));
    EXPECT_EQ(shown(), ids.mid(0, 4));

    limit = 100;
    // No refresh is needed this time: the write itself sets off the run, which also picks up the
    // limit of 100. The synced row was the first of the list, so the rest begins at index 1.
    await(file.db.markSynced(newest, std::nullopt, std::nullopt));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->value()->total == 5; }));
    EXPECT_EQ(shown(), ids.mid(1));
}

// The day's figures come from the outbox's tallies and, for the part of a quarter of an hour after
// the day's start, from its rows; they are what queuedTakingsFrom makes of the same rows read
// whole, to the last bit: sums in whole cents, which no order of adding changes. Rows are written
// out of order, with totals whose sum in doubles would depend on that order.
TEST_F(Outbox, QueuedSalesFiguresAreThoseOfTheRowsReadWhole)
{
    const Instant since = at("2024-03-05T09:00:00Z");
    // Eight of the twelve rows count. Left out are the one a second before the start, the expense,
    // the other store's sale and the one already sent. The total 1e16 is there because a double
    // cannot hold 1e16 + 1, so a plain sum would lose the small amounts, whereas in cents it is
    // 1e18 and still fits 64 bits.
    const struct
    {
        const char *syncId;
        const char *kind;
        const char *store;
        const char *createdAt;
        double total;
        const char *payload;
    } rows[] = {
        {"late", "sale", "s1", "2024-03-05T18:00:00Z", 0.1, R"({"paymentMethod":"CASH"})"},
        {"credit", "sale", "s1", "2024-03-05T10:00:00Z", 100.07,
         R"({"paymentMethod":"CREDIT","customerId":"c1","paymentDetails":{"cashReceived":30.01}})"},
        {"on-time", "sale", "s1", "2024-03-05T09:00:00Z", 1e16, "{}"},
        {"same-second", "sale", "s1", "2024-03-05T09:00:00Z", 1, "{}"},
        {"credit-no-customer", "sale", "s1", "2024-03-05T11:00:00Z", 0.2,
         R"({"paymentMethod":"CREDIT"})"},
        {"mid-quarter", "sale", "s1", "2024-03-05T11:10:00Z", 2.5, "{}"},
        {"overpaid", "sale", "s1", "2024-03-05T12:00:00Z", 19.99,
         R"({"paymentMethod":"CREDIT","customerId":"c2","paymentDetails":{"cashReceived":50}})"},
        {"before", "sale", "s1", "2024-03-05T08:59:59Z", 7, "{}"},
        {"expense", "expense", "s1", "2024-03-05T10:00:00Z", 3, "{}"},
        {"other-store", "sale", "s2", "2024-03-05T10:00:00Z", 4, "{}"},
        {"failed", "sale", "s1", "2024-03-05T13:00:00Z", 0.3,
         R"({"paymentMethod":"CREDIT","customerId":"c3"})"},
        {"sent", "sale", "s1", "2024-03-05T14:00:00Z", 5, "{}"},
    };
    QHash<QString, qint64> ids;
    // The ids are kept by sync id because two rows are marked afterwards, one given up and one
    // sent.
    for (const auto &r : rows) {
        ids.insert(QString::fromUtf8(r.syncId),
                   await(file.db.enqueue(at(r.createdAt), QStringLiteral("/sync"),
                                         QString::fromUtf8(r.kind), QString::fromUtf8(r.syncId),
                                         parseJson(r.payload).toMap(), r.total,
                                         QString::fromUtf8(r.store), QStringLiteral("u1"))));
    }
    await(file.db.markAttemptFailed(ids.value(QStringLiteral("failed")), 9));
    await(file.db.markSynced(ids.value(QStringLiteral("sent")), std::nullopt, std::nullopt));

    // What the home screen read before: every unsent sale of the store, whole, oldest first.
    QList<OutboxData> whole;
    for (const QVariantList &r :
         file.raw(QStringLiteral("SELECT id FROM sales_outbox WHERE kind = 'sale' AND store_id = "
                                 "'s1' AND status IN ('pending', 'failed') "
                                 "ORDER BY created_at, id")))
        whole.append(row(r.value(0).toLongLong()));
    const QueuedTakings expected = queuedTakingsFrom(whole, since);
    // Guards the comparison itself: if the rows read whole came out empty or without credit, equal
    // figures would prove little.
    ASSERT_EQ(expected.count, 8);
    EXPECT_NE(expected.creditDue, 0.0);

    const QueuedTakings figures = await(file.db.queuedSalesSince(QStringLiteral("s1"), since));
    EXPECT_EQ(figures, expected);
    // Compares the bits, since == on doubles takes 0.0 and -0.0 as the same value.
    EXPECT_EQ(std::bit_cast<quint64>(figures.total), std::bit_cast<quint64>(expected.total));
    EXPECT_EQ(std::bit_cast<quint64>(figures.creditDue),
              std::bit_cast<quint64>(expected.creditDue));
    // A day that starts inside a quarter of an hour: the rows of that quarter before it stay out.
    const Instant midQuarter = at("2024-03-05T11:05:00Z");
    EXPECT_EQ(await(file.db.queuedSalesSince(QStringLiteral("s1"), midQuarter)),
              queuedTakingsFrom(whole, midQuarter));

    // The watch asks for the start of the day at every run.
    Instant watchedSince = since;
    QObject owner;
    auto *watch = file.db.watchQueuedSalesSince(
        QStringLiteral("s1"), [&watchedSince] { return watchedSince; }, &owner);
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->value() == expected; }));
    watchedSince = at("2024-03-05T12:00:00Z");
    // Serves only to set off a new run. The credit sale of 10:00 lies before the new start at
    // noon, so the list read earlier still gives the right figures although that row is now sent.
    await(file.db.markSynced(ids.value(QStringLiteral("credit")), std::nullopt, std::nullopt));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return watch->value() == queuedTakingsFrom(whole, watchedSince); }));
}

// The counts and figures that the screens watch come from the outbox's tallies; whatever writes
// the outbox, they stay what counting its rows gives.
TEST_F(Outbox, TalliesFollowEveryWrite)
{
    // The two counts that the application asks for, paired so that one comparison covers both.
    const auto counts = [this] {
        return std::pair(await(file.db.pendingCount()), await(file.db.unsentCount()));
    };
    // Makes two separate checks after a write: the stored tallies against the same grouping
    // counted from the rows, then the public counts against plain SQL. The label names the step in
    // a failure.
    const auto expectInStep = [&](const char *after) {
        SCOPED_TRACE(after);
        EXPECT_EQ(file.outboxTallies(), file.outboxCounted());
        const QVariant pending = file.raw(QStringLiteral("SELECT COUNT(*) FROM sales_outbox "
                                                         "WHERE status = 'pending'"))
                                     .value(0)
                                     .value(0);
        const QVariant unsent = file.raw(QStringLiteral("SELECT COUNT(*) FROM sales_outbox "
                                                        "WHERE status != 'synced'"))
                                    .value(0)
                                    .value(0);
        EXPECT_EQ(counts(), std::pair(pending.toInt(), unsent.toInt()));
    };
    // 12:00:00 and 12:14:59 fall in one quarter of an hour and 12:15:00 opens the next. With the
    // expense and the other store's sale that makes four tallies for five rows.
    const qint64 first = enqueue("a", "sale", "s1", at("2024-03-05T12:00:00Z"));
    const qint64 sameQuarter = enqueue("b", "sale", "s1", at("2024-03-05T12:14:59Z"));
    enqueue("c", "sale", "s1", at("2024-03-05T12:15:00Z"));
    const qint64 expense = enqueue("d", "expense", "s1", at("2024-03-05T12:00:00Z"));
    enqueue("e", "sale", "s2", at("2024-03-05T12:00:00Z"));
    expectInStep("enqueue");
    EXPECT_EQ(file.outboxTallies().size(), 4) << "two rows share a quarter";

    await(file.db.markSynced(first, std::nullopt, std::nullopt));
    // The first call leaves the row pending with a higher retry count; the later one with 9 turns
    // it to failed, so the tallies are checked both with and without a change of status.
    await(file.db.markAttemptFailed(sameQuarter, 3));
    expectInStep("a sent row and a failed attempt");
    await(file.db.markAttemptFailed(sameQuarter, 9));
    await(file.db.markAttemptFailed(expense, 9));
    expectInStep("given up");
    // Retrying and discarding leave the failed state in opposite ways, one by waiting again and
    // one by leaving the outbox, and the tallies have to follow both.
    EXPECT_TRUE(await(file.db.retryFailed(sameQuarter)));
    EXPECT_TRUE(await(file.db.discardFailed(expense)));
    expectInStep("retried and discarded");
    // Eight days on, a cutoff seven days back lies one day after the rows were written, so the
    // sent row is old enough to go.
    file.clock.advance(8 * 24h);
    await(file.db.pruneSyncedBefore(file.clock.now() - 7 * 24h));
    expectInStep("pruned");
    await(file.db.clearAllButUnsent());
    expectInStep("cleared but unsent");
    await(file.db.clearAll());
    expectInStep("cleared");
    EXPECT_TRUE(file.outboxTallies().isEmpty()) << "a tally without rows goes";
}

TEST(OutboxData, TextJsonEqualityAndHashCoverEveryField)
{
    OutboxData a;
    a.id = 3;
    a.kind = QStringLiteral("sale");
    a.createdAt = at("2024-03-05T12:00:00Z");
    a.receiptNumber = QStringLiteral("R1");
    OutboxData b = a;
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // A missing list and an empty JSON array both mean no conflicts when read, but as stored
    // fields they differ, and equality goes by the field.
    b.conflictsJson = QStringLiteral("[]");
    EXPECT_NE(a, b);
    // Different values may share a hash in general; that these two differ shows that the conflicts
    // take part in it.
    EXPECT_NE(qHash(a), qHash(b));

    EXPECT_EQ(a.toString(),
              QStringLiteral("OutboxData(id: 3, kind: sale, endpoint: , offlineSyncId: , storeId: "
                             ", payloadJson: , totalAmount: 0.0, creditDue: 0.0, createdAt: "
                             "2024-03-05T12:00:00.000Z, status: , retryCount: 0, lastAttemptAt: "
                             "null, receiptNumber: R1, conflictsJson: null, ownerUserId: null)"));
    const JsonObject json = a.toJson();
    // In JSON the time is a number of milliseconds since the Unix epoch, while toString() above
    // writes it as ISO text.
    EXPECT_EQ(json.value(QStringLiteral("createdAt")).toInteger(), 1709640000000);
    EXPECT_TRUE(json.value(QStringLiteral("lastAttemptAt")).isNull());
    // A key that is absent would also read as null, so the count shows that empty fields are
    // written out: fifteen keys, as many as the fields listed in the text above.
    EXPECT_EQ(json.keys().size(), 15);
}
