/*
 * Follows a write from submission to its receipt, and checks what happens to queued rows when a
 * user signs in. Submitting stores a row in the outbox, tells the engine about the stock change
 * and returns a temporary receipt number. A sale's result also carries a future for its first
 * send, and a watch on the row shows the final receipt later. The tests drive this through a
 * harness with a database file, a fake backend and a clock they control. The last test claims an
 * outbox directly and looks at which rows and caches remain.
 */
#include "core/db/app_database.h"
#include "core/sync/outbox_owner.h"

#include "support/qt_printers.h"
#include "support/sync_harness.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own harness and no
// rows left by another.
class Submitter : public ::testing::Test
{
protected:
    SyncHarness sync;
};

} // namespace

TEST_F(Submitter, DeliveredSaleIsWatchedToItsReceipt)
{
    // The spy has to exist before the submission, or it would miss the signal sent while the sale
    // is recorded.
    QSignalSpy recorded(&sync.engine, &SyncEngine::recordedCountChanged);
    const SaleSubmitResult result =
        await(sync.submitter.submit(SyncHarness::salePayload("p1", 2), "s1", 20));
    // The temporary number is "T" and the outbox row id, so it can be given out before the backend
    // answers.
    EXPECT_EQ(result.receiptNumber, QStringLiteral("T%1").arg(result.outboxId));
    EXPECT_TRUE(result.pending);
    ASSERT_EQ(recorded.count(), 1);
    // A sale takes goods out of stock, so a quantity of 2 is announced as -2.
    EXPECT_EQ(sync.engine.lastStockDelta(),
              (StockDelta{QStringLiteral("s1"), {{QStringLiteral("p1"), -2.0}}}));
    EXPECT_TRUE(await(*result.delivered));

    QObject owner;
    auto *watch = sync.submitter.watch(result.outboxId, &owner);
    // The watch gets its value later through the event loop, so it must be waited for before it is
    // dereferenced.
    ASSERT_TRUE(QTest::qWaitFor([&] { return watch->value().has_value(); }));
    const QString syncId = sync.outboxSyncIds().value(0);
    EXPECT_EQ(watch->value()->receiptNumber, sync.outbox.receiptOf(syncId));
    EXPECT_FALSE(watch->value()->pending);
    // The future belongs to the result of the submission; a watched value has none.
    EXPECT_FALSE(watch->value()->delivered);
}

TEST_F(Submitter, WatchShowsTheTemporaryReceiptUntilTheBackendGivesOne)
{
    sync.connectivity.setReading({ConnectivityKind::none});
    // Dropping the request makes the first send fail, which keeps the row unsent while the watch
    // is checked.
    sync.backend.fault("POST", "/sync", fake::Fault::dropped());
    const SaleSubmitResult result =
        await(sync.submitter.submit(SyncHarness::salePayload("p1", 1), "s1", 5));
    EXPECT_FALSE(await(*result.delivered));
    const QString temporary = QStringLiteral("T%1").arg(result.outboxId);
    QObject owner;
    auto *watch = sync.submitter.watch(result.outboxId, &owner);
    // The value is tested for presence first, since a watch may not have read its row yet.
    const auto shows = [&](const QString &receipt, bool pending) {
        return QTest::qWaitFor([&] {
            return watch->value() && watch->value()->receiptNumber == receipt &&
                   watch->value()->pending == pending;
        });
    };
    EXPECT_TRUE(shows(temporary, true));
    // A failed row is still pending; a synced one without a receipt keeps the temporary one; a
    // deleted row reads as pending again.
    await(sync.file.db.markAttemptFailed(result.outboxId, 9));
    EXPECT_TRUE(shows(temporary, true));
    // The watch shows a failed row just like a pending one, so the status has to be read from the
    // row itself.
    EXPECT_EQ(sync.row(result.outboxId).status, QString(OutboxStatus::failed));

    const qint64 other =
        await(sync.submitter.submit(SyncHarness::salePayload("p1", 1), "s1", 5)).outboxId;
    auto *otherWatch = sync.submitter.watch(other, &owner);
    // Marked as sent without a receipt number: only the pending flag changes, and the temporary
    // number stays.
    await(sync.file.db.markSynced(other, std::nullopt, std::nullopt));
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return otherWatch->value() && !otherWatch->value()->pending &&
               otherWatch->value()->receiptNumber == QStringLiteral("T%1").arg(other);
    }));
    // The watch outlives its row. It can still show the number because that needs just the row id.
    await(sync.file.db.clearAll());
    EXPECT_TRUE(QTest::qWaitFor([&] {
        return otherWatch->value() && otherWatch->value()->pending &&
               otherWatch->value()->receiptNumber == QStringLiteral("T%1").arg(other);
    }));
}

TEST_F(Submitter, EverySubmissionGetsAFreshSyncId)
{
    JsonObject payload = SyncHarness::salePayload("p1", 1);
    // The caller's own id is put in to prove that the submission replaces it.
    payload.insert(QStringLiteral("offlineSyncId"), QStringLiteral("from-the-caller"));
    sync.connectivity.setReading({ConnectivityKind::none});
    sync.backend.fault("POST", "/sync", fake::Fault::dropped());
    // The same payload submitted twice is two sales. The backend recognises a resend by its sync
    // id, so a shared id would make the second sale look like a repeat of the first.
    const qint64 first = await(sync.submitter.submit(payload, "s1", 1)).outboxId;
    const qint64 second = await(sync.submitter.submit(payload, "s1", 1)).outboxId;
    const OutboxData a = sync.row(first);
    const OutboxData b = sync.row(second);
    EXPECT_NE(a.offlineSyncId, b.offlineSyncId);
    EXPECT_NE(a.offlineSyncId, QStringLiteral("from-the-caller"));
    // The id is kept in the row and in the payload that is posted. The two must match, or the row
    // could not be paired with what the backend received.
    EXPECT_EQ(a.payload().value(QStringLiteral("offlineSyncId")).toString(), a.offlineSyncId);
    EXPECT_EQ(QUuid::fromString(a.offlineSyncId).version(), QUuid::Random);
    EXPECT_EQ(payload.value(QStringLiteral("offlineSyncId")).toString(),
              QStringLiteral("from-the-caller"))
        << "the caller's object is left alone";
}

TEST_F(Submitter, PurchasesAndExpensesSayWhetherTheyAreStillQueued)
{
    JsonObject purchase;
    purchase.insert(QStringLiteral("items"),
                    JsonArray{JsonObject{{QStringLiteral("productId"), QStringLiteral("p")},
                                         {QStringLiteral("quantity"), 4}}});
    EXPECT_FALSE(await(sync.submitter.submitPurchase(purchase, "s1", 40)).queued);
    // A purchase brings goods in, so its quantity of 4 counts as plus 4, the opposite sign of a
    // sale.
    EXPECT_EQ(sync.engine.lastStockDelta(),
              (StockDelta{QStringLiteral("s1"), {{QStringLiteral("p"), 4.0}}}));
    EXPECT_EQ(sync.backend.requestsTo("POST", "/stock-purchases").size(), 1);

    sync.connectivity.setReading({ConnectivityKind::none});
    sync.backend.fault("POST", "/expenses", fake::Fault::dropped());
    EXPECT_TRUE(await(sync.submitter.submitExpense({}, "s1", 7)).queued);
    // An expense moves no goods, yet it still replaces the last delta with an empty one for its
    // store.
    EXPECT_EQ(sync.engine.lastStockDelta(), (StockDelta{QStringLiteral("s1"), {}}));
    // Counts recorded writes whether or not they were sent: the delivered purchase and the queued
    // expense.
    EXPECT_EQ(sync.engine.recordedCount(), 2);
}

TEST_F(Submitter, AWriteWithoutAStoreIsRefusedAndNothingIsQueued)
{
    EXPECT_THROW(await(sync.submitter.submit(SyncHarness::salePayload("p", 1), "", 5)),
                 std::invalid_argument);
    EXPECT_THROW(await(sync.submitter.submitExpense({}, "", 5)), std::invalid_argument);
    // The refusal must come before any side effect: no row, no recorded write and no request.
    EXPECT_EQ(await(sync.file.db.unsentCount()), 0);
    EXPECT_EQ(sync.engine.recordedCount(), 0);
    EXPECT_TRUE(sync.backend.requests().isEmpty());
}

TEST_F(Submitter, ADatabaseFailureFailsTheSubmission)
{
    // A plain file stands where the database path needs a folder, so the database cannot be
    // opened.
    const QString blocked = sync.dir.filePath(QStringLiteral("not-a-folder"));
    QFile(blocked).open(QIODevice::WriteOnly);
    AppDatabase broken(blocked + QStringLiteral("/kestrova.sqlite"), sync.file.clock);
    // This submitter has the broken database but the harness's engine, so the count below shows
    // that the engine was not told of a sale that was never stored.
    SaleSubmitter submitter(broken, sync.engine, sync.file.clock);
    EXPECT_ANY_THROW(await(submitter.submit(SyncHarness::salePayload("p", 1), "s1", 5)));
    EXPECT_EQ(sync.engine.recordedCount(), 0);
}

// "u1" signs in. A row left by a version that did not record users goes to the user the database
// was recorded for, else to "u1"; rows of another user that were not sent stay theirs.
TEST(OutboxOwner, ClaimRecordsTheUserKeepsUnsentRowsAndClearsTheRestOnlyForAnotherOne)
{
    // In the last case the outbox was recorded for "u0" when "u1" signs in: the sent row and the
    // product cache go, the unsent row stays with "u0", and the row without an owner goes to "u0"
    // as well. With no recorded user, or the same one, nothing is cleared.
    const struct
    {
        std::optional<const char *> recorded;
        bool cleared;
        const char *heirOfUnrecorded;
    } cases[] = {{std::nullopt, false, "u1"}, {"u1", false, "u1"}, {"u0", true, "u0"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.recorded.value_or("none"));
        SyncHarness sync;
        if (c.recorded)
            sync.preferences.setString(QStringLiteral("outbox_owner_user_id"),
                                       QString::fromUtf8(*c.recorded));
        const qint64 synced = await(sync.file.db.enqueue(
            sync.file.clock.now(), QStringLiteral("/sync"), QStringLiteral("sale"),
            QStringLiteral("a"), {}, 1, QStringLiteral("s1"), QStringLiteral("u0")));
        await(sync.file.db.markSynced(synced, std::nullopt, std::nullopt));
        const qint64 unsent = sync.queueSale("s1", "u0");
        const qint64 unrecorded = sync.queueSale("s1", "u0");
        // Queueing records an owner, so the column is emptied by hand to get a row without one.
        sync.file.raw(QStringLiteral("UPDATE sales_outbox SET owner_user_id = NULL WHERE id = ") +
                      QString::number(unrecorded));
        await(sync.file.db.saveProductCache(QStringLiteral("s1"), {}, std::nullopt, std::nullopt));

        await(claimOutboxFor(QStringLiteral("u1"), sync.file.db, sync.preferences));
        EXPECT_EQ(sync.preferences.getString(QStringLiteral("outbox_owner_user_id")),
                  QStringLiteral("u1"));
        // The negation turns "row found" into "row gone", to be compared with the cleared flag.
        EXPECT_EQ(!await(sync.file.db.rowById(synced)), c.cleared);
        EXPECT_EQ(!await(sync.file.db.loadProductCache(QStringLiteral("s1"))), c.cleared);
        EXPECT_EQ(sync.row(unsent).ownerUserId, QStringLiteral("u0"));
        EXPECT_EQ(sync.row(unrecorded).ownerUserId, QString::fromUtf8(c.heirOfUnrecorded));
    }
}
