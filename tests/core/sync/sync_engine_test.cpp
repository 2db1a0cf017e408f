#include "core/db/app_database.h"
#include "core/sync/outbox_handover.h"

#include "support/await.h"
#include "support/error_log_capture.h"
#include "support/qt_printers.h"
#include "support/sync_harness.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;

namespace {

// Waits end as soon as what they wait for happens; the bound only matters on a loaded machine.
constexpr int kPatience = 20000;

class SyncEngineTest : public ::testing::Test
{
protected:
    qint64 queueSale(const char *store = "s1") { return sync.queueSale(store); }
    QString status(qint64 id) { return sync.row(id).status; }
    int retries(qint64 id) { return sync.row(id).retryCount; }
    // Outbox requests the backend has seen so far.
    qsizetype sent() { return sync.outbox.received().size(); }
    void failEveryOutboxRequestWith(FakeResponse response)
    {
        sync.outbox.setScript(
            [response](int, const fake::RecordedRequest &) { return std::optional(response); });
    }
    void answerNormally() { sync.outbox.setScript({}); }

    SyncHarness sync;
};

} // namespace

TEST_F(SyncEngineTest, BackoffDoublesUpToFiveMinutes)
{
    const std::pair<int, int> table[] = {{-1, 0}, {0, 0},   {1, 1},   {2, 2},    {3, 4},   {4, 8},
                                         {5, 16}, {8, 128}, {9, 256}, {10, 300}, {40, 300}};
    for (const auto &[n, seconds] : table)
        EXPECT_EQ(SyncEngine::backoffFor(n), std::chrono::seconds(seconds)) << n;
}

TEST_F(SyncEngineTest, OfflineSalesReachTheBackendOnceTheConnectionReturns)
{
    sync.connectivity.setReading({ConnectivityKind::none});
    sync.backend.fault("POST", "/sync", Fault::dropped());
    sync.engine.start();
    QList<qint64> ids;
    for (const char *product : {"a", "b", "c"}) {
        const SaleSubmitResult result =
            await(sync.submitter.submit(SyncHarness::salePayload(product, 1), "s1", 5));
        EXPECT_EQ(result.receiptNumber, QStringLiteral("T%1").arg(result.outboxId));
        EXPECT_TRUE(result.pending);
        EXPECT_FALSE(await(*result.delivered));
        ids.append(result.outboxId);
    }
    for (qint64 id : ids) {
        EXPECT_EQ(status(id), QString(OutboxStatus::pending));
        EXPECT_EQ(retries(id), 0) << "a lost connection is not the row's fault";
    }
    EXPECT_TRUE(sync.outbox.applied().isEmpty());
    // The drain that met the dropped connection arms the heartbeat as it ends. Each sale asked for
    // a drain, and one asked for while another runs is dropped: the reading below comes once the
    // last of them is over, or its drain would wait for the heartbeat.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return sync.engine.heartbeatActive() && !sync.engine.isDraining(); }, kPatience));

    // Back online once the pause for the lost answers has passed: a reading of only "none" starts
    // nothing, any other reading drains.
    sync.backend.clearFaults();
    sync.file.clock.advance(5min);
    sync.connectivity.setReading({ConnectivityKind::none, ConnectivityKind::bluetooth});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.outbox.applied().size() == 3; }, kPatience));
    EXPECT_EQ(sync.outbox.applied(), sync.outboxSyncIds()) << "oldest first, each once";
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sync.engine.syncedCount() == 3 && !sync.engine.heartbeatActive(); },
        kPatience));
    for (qint64 id : ids)
        EXPECT_EQ(status(id), QString(OutboxStatus::synced));
}

TEST_F(SyncEngineTest, OnlyARealConnectionReadingOrTheForegroundStartsADrain)
{
    sync.engine.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.engine.isDraining(); }, kPatience));
    queueSale();
    sync.connectivity.setReading({ConnectivityKind::none});
    sync.connectivity.setReading({});
    // A drain starts at once and is under way until the backend has answered.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(sync.engine.isDraining());
    EXPECT_EQ(sent(), 0);
    sync.lifecycle.resume();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sent() == 1 && !sync.engine.isDraining(); }, kPatience));
    queueSale();
    sync.connectivity.setReading({ConnectivityKind::ethernet});
    ASSERT_TRUE(QTest::qWaitFor([&] { return sent() == 2; }, kPatience));
}

TEST_F(SyncEngineTest, AnAnswerLostAfterTheBackendStoredTheSaleIsResentWithTheSameSyncId)
{
    SyncHarness slowClient(300ms);
    slowClient.outbox.loseAnswers(1, 1500ms);
    const SaleSubmitResult result =
        await(slowClient.submitter.submit(SyncHarness::salePayload("p1", 2), "s1", 20));
    EXPECT_FALSE(await(*result.delivered));
    ASSERT_EQ(slowClient.outbox.applied().size(), 1) << "the backend has the sale";
    EXPECT_EQ(slowClient.row(result.outboxId).status, QString(OutboxStatus::pending));
    EXPECT_TRUE(slowClient.engine.pausedUntil());

    slowClient.file.clock.advance(2s);
    await(slowClient.engine.drain());
    const QString syncId = slowClient.outboxSyncIds().value(0);
    EXPECT_EQ(slowClient.outbox.received(), (QStringList{syncId, syncId}));
    EXPECT_EQ(slowClient.outbox.applied(), QStringList{syncId});
    const OutboxData row = slowClient.row(result.outboxId);
    EXPECT_EQ(row.status, QString(OutboxStatus::synced));
    EXPECT_EQ(row.receiptNumber, slowClient.outbox.receiptOf(syncId));
}

TEST_F(SyncEngineTest, RefusedSessionStopsSendingUntilTheNextSignIn)
{
    const qint64 a = queueSale();
    const qint64 b = queueSale();
    const qint64 c = queueSale();
    sync.outbox.setScript([](int n, const fake::RecordedRequest &) -> std::optional<FakeResponse> {
        if (n == 2)
            return FakeResponse::error(401, QStringLiteral("UNAUTHORIZED"), QStringLiteral("no"));
        return std::nullopt;
    });
    sync.engine.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.engine.isAuthStopped(); }, kPatience));
    await(sync.engine.drain());
    EXPECT_EQ(sent(), 2);
    EXPECT_EQ(sync.unauthorizedCalls, 1);
    EXPECT_EQ(status(a), QString(OutboxStatus::synced));
    EXPECT_EQ(status(b), QString(OutboxStatus::pending));
    EXPECT_EQ(retries(b), 0);
    EXPECT_EQ(status(c), QString(OutboxStatus::pending));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.engine.heartbeatActive(); }, kPatience));

    // Nothing goes out while stopped, whatever asks for it.
    await(sync.engine.pushImmediately(b));
    sync.lifecycle.resume();
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(sync.engine.isDraining());
    EXPECT_EQ(sent(), 2);

    sync.engine.resumeAfterLogin();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.outbox.applied().size() == 3; }, kPatience));
    EXPECT_EQ(sync.outbox.applied(), sync.outboxSyncIds());
}

TEST_F(SyncEngineTest, ServerFailuresPauseWithAGrowingDelayThatASuccessResets)
{
    const qint64 id = queueSale();
    failEveryOutboxRequestWith(FakeResponse::error(503, QStringLiteral("DOWN"), QString()));
    for (const auto pause : {1s, 2s, 4s}) {
        const Instant now = sync.file.clock.now();
        await(sync.engine.drain());
        EXPECT_EQ(sync.engine.pausedUntil(), now + pause);
        // Still paused a moment before the end: nothing is sent.
        const qsizetype before = sent();
        sync.file.clock.advance(pause - 1s);
        await(sync.engine.drain());
        EXPECT_EQ(sent(), before);
        sync.file.clock.advance(1s);
    }
    EXPECT_EQ(retries(id), 0);

    answerNormally();
    await(sync.engine.drain());
    EXPECT_EQ(status(id), QString(OutboxStatus::synced));
    EXPECT_FALSE(sync.engine.pausedUntil());

    queueSale();
    sync.backend.fault("POST", "/sync", Fault::dropped());
    const Instant now = sync.file.clock.now();
    await(sync.engine.drain());
    EXPECT_EQ(sync.engine.pausedUntil(), now + 1s);
}

// However often the connection comes back meanwhile, a pause ends only when its time has passed.
TEST(SyncEnginePauses, APauseHoldsAcrossReconnectsUntilItsTimeHasPassed)
{
    const struct
    {
        const char *name;
        Fault fault;
        std::chrono::seconds pause;
    } cases[] = {
        {"no answer", Fault::dropped(), 1s},
        {"a rate limit",
         Fault::answer(FakeResponse::error(429, QStringLiteral("RATE"), QString())
                           .withHeader("Retry-After", "120")),
         120s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness sync;
        sync.queueSale();
        sync.backend.fault("POST", "/sync", c.fault);
        sync.engine.start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sync.engine.pausedUntil() && !sync.engine.isDraining(); }, kPatience));
        sync.backend.clearFaults();
        const qsizetype tries = sync.backend.requestsTo("POST", "/sync").size();

        sync.file.clock.advance(c.pause - 1s);
        for (const ConnectivityReading &reading :
             {ConnectivityReading{ConnectivityKind::none},
              ConnectivityReading{ConnectivityKind::wifi},
              ConnectivityReading{ConnectivityKind::ethernet}}) {
            sync.connectivity.setReading(reading);
            // A drain it started would be under way until the backend answered.
            EXPECT_FALSE(sync.engine.isDraining());
        }
        sync.lifecycle.resume();
        EXPECT_FALSE(sync.engine.isDraining());
        EXPECT_EQ(sync.backend.requestsTo("POST", "/sync").size(), tries);

        sync.file.clock.advance(1s);
        sync.connectivity.setReading({ConnectivityKind::wifi});
        ASSERT_TRUE(QTest::qWaitFor([&] { return sync.engine.syncedCount() == 1; }, kPatience));
        EXPECT_EQ(sync.outbox.applied(), sync.outboxSyncIds());
    }
}

TEST_F(SyncEngineTest, RateLimitPausesAsLongAsTheBackendAsks)
{
    const struct
    {
        const char *retryAfter;
        std::chrono::seconds pause;
    } cases[] = {
        {"120", 120s}, {"86400", 300s}, {"Wed, 21 Oct 2026 07:28:00 GMT", 300s}, {nullptr, 300s}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.retryAfter ? c.retryAfter : "no header");
        SyncHarness limited;
        limited.file.clock.advance(10s);
        limited.queueSale();
        FakeResponse tooMany = FakeResponse::error(429, QStringLiteral("RATE"), QString());
        if (c.retryAfter)
            tooMany = tooMany.withHeader("Retry-After", c.retryAfter);
        limited.backend.fault("POST", "/sync", Fault::answer(tooMany).once());
        const Instant now = limited.file.clock.now();
        await(limited.engine.drain());
        EXPECT_EQ(limited.engine.pausedUntil(), now + c.pause);

        limited.file.clock.advance(c.pause - 1s);
        await(limited.engine.drain());
        EXPECT_TRUE(limited.outbox.applied().isEmpty());
        limited.file.clock.advance(1s);
        await(limited.engine.drain());
        EXPECT_EQ(limited.outbox.applied().size(), 1);
    }
}

// A store that refuses the user's row (403) is the row's fault like a refused payload: retried
// with its own delay, then given up and shown as not sent, while the other rows go on.
TEST(SyncEngineRefusals, ARefusedRowIsRetriedWithItsOwnDelayAndGivenUpAfterTenAttempts)
{
    const std::pair<int, const char *> refusals[] = {{422, "INVALID"}, {403, "FORBIDDEN"}};
    for (const auto &[status, code] : refusals) {
        SCOPED_TRACE(status);
        SyncHarness sync;
        const qint64 refused = sync.queueSale("s1");
        const qint64 fine = sync.queueSale("s2");
        const QString refusedSyncId = sync.outboxSyncIds().value(0);
        const FakeResponse refusal =
            FakeResponse::error(status, QString::fromLatin1(code), QStringLiteral("no"));
        sync.outbox.setScript(
            [refusedSyncId,
             refusal](int, const fake::RecordedRequest &request) -> std::optional<FakeResponse> {
                if (request.body.contains(refusedSyncId.toUtf8()))
                    return refusal;
                return std::nullopt;
            });
        const auto retries = [&](qint64 id) { return sync.row(id).retryCount; };
        const auto sent = [&] { return sync.outbox.received().size(); };

        // The refusal does not hold back the next row, nor pause sending.
        await(sync.engine.drain());
        EXPECT_EQ(sync.row(fine).status, QString(OutboxStatus::synced));
        EXPECT_FALSE(sync.engine.pausedUntil());
        ASSERT_TRUE(QTest::qWaitFor([&] { return retries(refused) == 1; }, kPatience));

        for (int attempts = 1; attempts < 10; ++attempts) {
            // Waits backoffFor(attempts) after its last attempt.
            sync.file.clock.advance(SyncEngine::backoffFor(attempts) - 1s);
            const qsizetype before = sent();
            await(sync.engine.drain());
            EXPECT_EQ(sent(), before) << attempts;
            sync.file.clock.advance(1s);
            await(sync.engine.drain());
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return retries(refused) == attempts + 1; }, kPatience))
                << attempts;
        }
        EXPECT_EQ(sync.row(refused).status, QString(OutboxStatus::failed));
        EXPECT_EQ(sync.outbox.postsOf(refusedSyncId), 10);

        // Never sent again, never pruned, still counted as unsent.
        sync.file.clock.advance(24h * 8);
        await(sync.engine.drain());
        EXPECT_EQ(sync.outbox.postsOf(refusedSyncId), 10);
        EXPECT_TRUE(await(sync.file.db.rowById(refused)));
        EXPECT_FALSE(await(sync.file.db.rowById(fine))) << "sent more than 7 days ago";
        EXPECT_EQ(await(sync.file.db.unsentCount()), 1);
        EXPECT_FALSE(sync.engine.heartbeatActive());
    }
}

TEST_F(SyncEngineTest, AnswerWithoutReceiptOrWithANumberAndConflicts)
{
    const qint64 plain = queueSale();
    sync.outbox.omitReceipts(true);
    await(sync.engine.drain());
    EXPECT_EQ(status(plain), QString(OutboxStatus::synced));
    EXPECT_FALSE(sync.row(plain).receiptNumber);

    const qint64 numbered = queueSale();
    sync.outbox.setScript([](int, const fake::RecordedRequest &) {
        return std::optional(
            FakeResponse::json(R"({"receiptNumber":1234,"conflicts":["stock low",5]})", 201));
    });
    await(sync.engine.drain());
    EXPECT_EQ(sync.row(numbered).receiptNumber, QStringLiteral("1234"));
    EXPECT_EQ(sync.row(numbered).conflicts(),
              (QStringList{QStringLiteral("stock low"), QStringLiteral("5")}));
}

// Only a success whose body is a JSON object acknowledges a write, whatever its kind; any other
// success is logged and pauses sending as a lost answer does, counting nothing against the row,
// which goes again with its sync id.
TEST(SyncEngineAcknowledgement, OnlyAJsonObjectMarksARowOfAnyKindSent)
{
    const FakeResponse gatewayPage{
        200, "<html><body>502 Bad Gateway</body></html>", "text/html", {}};
    const struct
    {
        const char *name;
        FakeResponse answer;
        bool acknowledged;
        std::optional<QString> receipt;
        // What the log line of each row says, when one is written.
        const char *logged;
    } cases[] = {
        {"a gateway's page",
         gatewayPage,
         false,
         {},
         "with a text (text/html), not the JSON object"},
        {"an empty body", FakeResponse::json("", 201), false, {}, "with nothing"},
        {"null", FakeResponse::json("null"), false, {}, "with nothing (application/json)"},
        {"a list", FakeResponse::json("[]"), false, {}, "with a list"},
        {"a text", FakeResponse::json(R"("ok")"), false, {}, "with a text (application/json)"},
        {"a body above its size",
         FakeResponse::json(
             R"({"receiptNumber":")" + QByteArray(qsizetype{1024} * 1024, '9') + R"("})", 201),
         false,
         {},
         "answered with a body of more than 1 MB"},
        {"an empty object", FakeResponse::json("{}"), true, {}, nullptr},
        {"a receipt", FakeResponse::json(R"({"receiptNumber":"R-77"})", 201), true, "R-77",
         nullptr},
        {"a receipt number beyond its length",
         FakeResponse::json(R"({"receiptNumber":")" + QByteArray(65, '7') + R"("})", 201),
         true,
         {},
         "holds 65 characters, more than 64: not kept"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness sync;
        const QList<qint64> rows = {sync.queueWrite("/sync", "sale"),
                                    sync.queueWrite("/stock-purchases", "purchase"),
                                    sync.queueWrite("/expenses", "expense")};
        const QStringList syncIds = sync.outboxSyncIds();
        // An acknowledgement answers each row's first try; any other answer the first try of
        // all, after which sending pauses. Later tries reach the backend.
        const int heard = c.acknowledged ? 3 : 1;
        const FakeResponse answer = c.answer;
        sync.outbox.setScript([answer, heard](int n, const fake::RecordedRequest &) {
            return n <= heard ? std::optional(answer) : std::nullopt;
        });
        const ErrorLogCapture log;
        const Instant now = sync.file.clock.now();
        await(sync.engine.drain());

        const QStringList lines = log.lines();
        EXPECT_EQ(lines.size(), c.logged ? heard : 0) << lines.join(u'\n').toStdString();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            EXPECT_TRUE(lines[i].contains(c.logged)) << lines[i].toStdString();
            EXPECT_TRUE(lines[i].contains(sync.row(rows[i]).endpoint)) << lines[i].toStdString();
        }
        EXPECT_EQ(sync.engine.pausedUntil(),
                  c.acknowledged ? std::nullopt : std::optional(now + 1s));
        for (const qint64 id : rows) {
            const OutboxData row = sync.row(id);
            EXPECT_EQ(row.status,
                      QString(c.acknowledged ? OutboxStatus::synced : OutboxStatus::pending));
            EXPECT_EQ(row.retryCount, 0);
            EXPECT_EQ(row.receiptNumber, c.receipt);
        }
        if (c.acknowledged)
            continue;

        // Sent again once the pause is over, each write reaches the backend once.
        sync.file.clock.advance(1s);
        await(sync.engine.drain());
        EXPECT_EQ(sync.outbox.applied(), syncIds);
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(sync.outbox.postsOf(syncIds[i]), i == 0 ? 2 : 1);
            const OutboxData row = sync.row(rows[i]);
            EXPECT_EQ(row.status, QString(OutboxStatus::synced));
            EXPECT_EQ(row.receiptNumber, sync.outbox.receiptOf(syncIds[i]));
        }
    }
}

TEST(SyncEngineAcknowledgement, ASaleWhoseFirstAnswerWasAGatewaysPageIsAppliedOnce)
{
    const FakeResponse gatewayPage{200, "<html>Bad gateway</html>", "text/html", {}};
    for (const bool reachedBackend : {false, true}) {
        SCOPED_TRACE(reachedBackend ? "the backend applied it" : "the backend never saw it");
        SyncHarness sync;
        if (reachedBackend) {
            sync.outbox.replaceAnswers(1, gatewayPage);
        } else {
            sync.outbox.setScript([gatewayPage](int n, const fake::RecordedRequest &) {
                return n == 1 ? std::optional(gatewayPage) : std::nullopt;
            });
        }
        const SaleSubmitResult sale =
            await(sync.submitter.submit(SyncHarness::salePayload("p1", 2), "s1", 20));
        EXPECT_FALSE(await(*sale.delivered));
        EXPECT_EQ(sync.row(sale.outboxId).status, QString(OutboxStatus::pending));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.engine.isDraining(); }, kPatience));

        sync.file.clock.advance(SyncEngine::backoffFor(1));
        await(sync.engine.drain());
        const QString syncId = sync.outboxSyncIds().value(0);
        EXPECT_EQ(sync.outbox.applied(), QStringList{syncId});
        EXPECT_EQ(sync.outbox.postsOf(syncId), 2);
        const OutboxData row = sync.row(sale.outboxId);
        EXPECT_EQ(row.status, QString(OutboxStatus::synced));
        EXPECT_EQ(row.receiptNumber, sync.outbox.receiptOf(syncId));
    }
}

// A portal that answers every write with its own page for a long time costs no row a try: the
// outbox pauses up to its longest back-off, and once the path is clear every sale goes once.
TEST_F(SyncEngineTest, APathAnsweringEveryWriteWithAPageFailsNoRow)
{
    QList<qint64> rows;
    for (int n = 0; n < 4; ++n)
        rows.append(queueSale());
    failEveryOutboxRequestWith(
        {200, "<html><body>Sign in to the hotspot</body></html>", "text/html", {}});
    const ErrorLogCapture log;
    for (int drain = 0; drain < 14; ++drain) {
        const Instant now = sync.file.clock.now();
        await(sync.engine.drain());
        EXPECT_EQ(sync.engine.pausedUntil(), now + SyncEngine::backoffFor(drain + 1)) << drain;
        sync.file.clock.advance(SyncEngine::backoffFor(drain + 1));
    }
    EXPECT_EQ(sent(), 14) << "one try a pause";
    for (const qint64 id : rows) {
        EXPECT_EQ(status(id), QString(OutboxStatus::pending));
        EXPECT_EQ(retries(id), 0);
    }

    answerNormally();
    await(sync.engine.drain());
    EXPECT_EQ(sync.outbox.applied(), sync.outboxSyncIds());
    EXPECT_FALSE(sync.engine.pausedUntil());
}

TEST_F(SyncEngineTest, ARowIsNeverOnTheNetworkTwiceAtOnce)
{
    const qint64 id = queueSale();
    sync.backend.fault("POST", "/sync", Fault::hanging().once());
    auto push = sync.engine.pushImmediately(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.backend.hungRequests() == 1; }, kPatience));
    await(sync.engine.drain());
    sync.backend.releaseHung();
    await(std::move(push));
    EXPECT_EQ(sync.backend.requestsTo("POST", "/sync").size(), 1);
    EXPECT_EQ(status(id), QString(OutboxStatus::synced));
}

// Each sale's immediate send and the drains that sales start run side by side: a drain must not
// post again a row that the other road sent after the drain had listed it.
TEST_F(SyncEngineTest, WithoutFaultsEverySaleIsPostedExactlyOnce)
{
    constexpr int kSales = 100;
    sync.engine.start();
    QList<QFuture<bool>> deliveries;
    for (int n = 0; n < kSales; ++n) {
        const SaleSubmitResult sale =
            await(sync.submitter.submit(SyncHarness::salePayload("p1", 1), "s1", 1));
        deliveries.append(*sale.delivered);
    }
    for (const QFuture<bool> &delivery : deliveries)
        await(delivery);
    // A sale whose send met a running drain waits for the next one.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (!sync.engine.isDraining())
                sync.engine.requestDrain();
            return sync.outbox.applied().size() == kSales && !sync.engine.isDraining();
        },
        kPatience));

    const QStringList ids = sync.outboxSyncIds();
    ASSERT_EQ(ids.size(), kSales);
    for (const QString &id : ids)
        EXPECT_EQ(sync.outbox.postsOf(id), 1) << id.toStdString();
    EXPECT_EQ(await(sync.file.db.pendingCount()), 0);
}

// The drain reads the outbox a chunk at a time; the push may send a row of a chunk already read.
// The drain must not post that row again, although its chunk still shows it waiting.
TEST_F(SyncEngineTest, ARowThePushSentAfterTheDrainReadItIsNotPostedAgain)
{
    const qint64 first = queueSale();
    const qint64 pushed = queueSale();
    struct Backend
    {
        QByteArray firstSyncId;
        QByteArray pushedSyncId;
        std::atomic<bool> firstMayAnswer{false};
        std::atomic<int> postsOfPushed{0};
    };
    const auto state = std::make_shared<Backend>();
    state->firstSyncId = sync.row(first).offlineSyncId.toUtf8();
    state->pushedSyncId = sync.row(pushed).offlineSyncId.toUtf8();
    sync.backend.on("POST", "/sync", [state](const fake::RecordedRequest &request) {
        if (request.body.contains(state->pushedSyncId))
            ++state->postsOfPushed;
        // The drain's first row is answered once the pushed row has gone and been written.
        for (int i = 0; request.body.contains(state->firstSyncId) && !state->firstMayAnswer &&
                        i < kPatience / 10;
             ++i)
            QThread::msleep(10);
        return FakeResponse::json(R"({"receiptNumber":"R-1"})", 201);
    });
    sync.backend.fault("POST", "/sync", Fault::hanging().once());
    auto push = sync.engine.pushImmediately(pushed);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.backend.hungRequests() == 1; }, kPatience));
    auto draining = sync.engine.drain();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sync.backend.requestsTo("POST", "/sync").size() == 2; }, kPatience));
    sync.backend.releaseHung();
    await(std::move(push));
    EXPECT_EQ(status(pushed), QString(OutboxStatus::synced));
    state->firstMayAnswer = true;
    await(std::move(draining));
    EXPECT_EQ(state->postsOfPushed, 1);
    EXPECT_EQ(status(first), QString(OutboxStatus::synced));
}

// More rows than one reading of the outbox holds, some of another user, some queued a second
// later: every row of the user goes once, oldest first, and is written as sent.
TEST_F(SyncEngineTest, ALongOutboxGoesOldestFirstAcrossChunks)
{
    sync.engine.setDrainChunk(4);
    QStringList mine;
    QList<qint64> theirs;
    for (int n = 0; n < 27; ++n) {
        if (n % 10 == 9)
            sync.file.clock.advance(1s);
        if (n % 7 == 3) {
            theirs.append(sync.queueSale("s1", "u2"));
            continue;
        }
        mine.append(sync.row(queueSale()).offlineSyncId);
    }
    QSignalSpy synced(&sync.engine, &SyncEngine::syncedCountChanged);
    await(sync.engine.drain());
    EXPECT_EQ(sync.outbox.received(), mine);
    EXPECT_EQ(sync.engine.syncedCount(), mine.size());
    ASSERT_FALSE(synced.isEmpty());
    EXPECT_EQ(synced.last().at(0).toInt(), mine.size());
    EXPECT_EQ(await(sync.file.db.pendingCount()), theirs.size());
    for (qint64 id : theirs)
        EXPECT_EQ(status(id), QString(OutboxStatus::pending));
}

// The backend has the sale but the database cannot write it as sent: the row waits, counted as a
// failed attempt, and its resend carries the sync id the backend knows.
TEST_F(SyncEngineTest, ARowThatCannotBeWrittenAsSentIsResentWithItsSyncId)
{
    ErrorLogCapture errors;
    const qint64 id = queueSale();
    const QString syncId = sync.row(id).offlineSyncId;
    sync.file.raw(QStringLiteral("CREATE TRIGGER refuse_sent BEFORE UPDATE ON sales_outbox "
                                 "WHEN NEW.status = 'synced' BEGIN SELECT RAISE(ABORT, 'disk "
                                 "full'); END"));
    await(sync.engine.drain());
    ASSERT_TRUE(QTest::qWaitFor([&] { return retries(id) == 1; }, kPatience));
    EXPECT_EQ(status(id), QString(OutboxStatus::pending));
    EXPECT_EQ(sync.engine.syncedCount(), 0);
    EXPECT_TRUE(errors.lines().join(u'\n').contains(QStringLiteral("disk full")));

    sync.file.raw(QStringLiteral("DROP TRIGGER refuse_sent"));
    sync.file.clock.advance(SyncEngine::backoffFor(1));
    await(sync.engine.drain());
    EXPECT_EQ(status(id), QString(OutboxStatus::synced));
    EXPECT_EQ(sync.outbox.received(), (QStringList{syncId, syncId}));
    EXPECT_EQ(sync.outbox.applied(), QStringList{syncId});
    EXPECT_EQ(sync.row(id).receiptNumber, sync.outbox.receiptOf(syncId));
}

// The first row's answer came before the second row's failure: the pause that the failure set
// stands, however late the first row is written as sent.
TEST_F(SyncEngineTest, AFailureAfterASuccessInOneDrainStillPauses)
{
    const qint64 sent = queueSale();
    const qint64 refused = queueSale();
    sync.outbox.setScript([](int n, const fake::RecordedRequest &) -> std::optional<FakeResponse> {
        if (n == 2)
            return FakeResponse::error(503, QStringLiteral("DOWN"), QString());
        return std::nullopt;
    });
    const Instant now = sync.file.clock.now();
    await(sync.engine.drain());
    EXPECT_EQ(sync.engine.pausedUntil(), now + 1s);
    EXPECT_EQ(status(sent), QString(OutboxStatus::synced));
    EXPECT_EQ(status(refused), QString(OutboxStatus::pending));
}

// While a drain runs, a push or another drain asked for is dropped, not queued: the later sale
// waits for the next trigger, with the heartbeat armed, and goes once.
TEST_F(SyncEngineTest, ASendAskedForWhileADrainRunsIsDropped)
{
    const qint64 first = queueSale();
    sync.backend.fault("POST", "/sync", Fault::hanging().once());
    auto draining = sync.engine.drain();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.backend.hungRequests() == 1; }, kPatience));
    const qint64 second = queueSale();
    await(sync.engine.pushImmediately(second));
    await(sync.engine.drain());
    sync.engine.requestDrain();
    sync.backend.releaseHung();
    await(std::move(draining));
    EXPECT_EQ(sync.backend.requestsTo("POST", "/sync").size(), 1);
    EXPECT_EQ(status(first), QString(OutboxStatus::synced));
    EXPECT_EQ(status(second), QString(OutboxStatus::pending));
    EXPECT_TRUE(sync.engine.heartbeatActive());

    await(sync.engine.drain());
    EXPECT_EQ(status(second), QString(OutboxStatus::synced));
    EXPECT_EQ(sync.outbox.applied(), sync.outboxSyncIds());
}

// A sale may be queued at any step of a drain, the clean-up after its pass included; it is
// never lost nor posted twice: that drain or the next sends it once.
TEST_F(SyncEngineTest, ASaleQueuedAtAnyStepOfADrainGoesOnce)
{
    for (int steps = 0; steps < 40; ++steps) {
        auto draining = sync.engine.drain();
        for (int n = 0; n < steps; ++n) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::usleep(200);
        }
        const qint64 late = queueSale();
        await(sync.engine.pushImmediately(late));
        await(std::move(draining));
        EXPECT_TRUE(status(late) == QString(OutboxStatus::synced) || sync.engine.heartbeatActive())
            << "queued after " << steps;
        await(sync.engine.drain());
        ASSERT_EQ(status(late), QString(OutboxStatus::synced)) << "queued after " << steps;
        ASSERT_EQ(sync.outbox.postsOf(sync.row(late).offlineSyncId), 1);
    }
}

TEST_F(SyncEngineTest, EachRowGoesToItsOwnStoreAndEndpoint)
{
    sync.preferences.setString(QStringLiteral("active_store_id"), QStringLiteral("s9"));
    await(sync.submitter.submitExpense(JsonObject{{QStringLiteral("amount"), 5}}, "s2", 5));
    const SaleSubmitResult sale =
        await(sync.submitter.submit(SyncHarness::salePayload("p", 1), "s1", 3));
    ASSERT_TRUE(await(*sale.delivered));
    const QStringList ids = sync.outboxSyncIds();
    EXPECT_EQ(sync.outbox.storeOf(ids[0]), QByteArray("s2"));
    EXPECT_EQ(sync.outbox.storeOf(ids[1]), QByteArray("s1"));
    EXPECT_EQ(sync.backend.requestsTo("POST", "/expenses").size(), 1);
    EXPECT_EQ(sync.backend.requestsTo("POST", "/sync").size(), 1);
}

TEST_F(SyncEngineTest, TheHeartbeatKeepsTryingWhileRowsWait)
{
    sync.engine.setHeartbeatInterval(50ms);
    queueSale();
    sync.backend.fault("POST", "/sync", Fault::dropped());
    await(sync.engine.drain());
    EXPECT_TRUE(sync.engine.heartbeatActive());
    // Ticks during the pause send nothing; the first tick after it sends.
    sync.backend.clearFaults();
    // A tick comes within one interval; a drain it started would still be under way or done.
    waitOutTimersOf(50ms);
    EXPECT_FALSE(sync.engine.isDraining());
    EXPECT_TRUE(sync.outbox.applied().isEmpty());
    sync.file.clock.advance(1s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync.outbox.applied().size() == 1; }, kPatience));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.engine.heartbeatActive(); }, kPatience));
}

// A row of "u1" waits for the identity it was queued under; an owner or admin may take it over.
TEST(OutboxOwnership, ARowGoesOnlyUnderTheIdentityOfItsUser)
{
    const struct
    {
        const char *name;
        std::optional<QString> sessionUser;
        bool takenOver;
        bool sent;
        int waitingForOthers;
    } cases[] = {
        {"its user", QStringLiteral("u1"), false, true, 0},
        {"another user", QStringLiteral("u2"), false, false, 1},
        {"nobody signed in", std::nullopt, false, false, 0},
        {"an owner who took it over", QStringLiteral("u2"), true, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SyncHarness sync;
        const qint64 id = sync.queueSale("s1", "u1");
        sync.engine.setSessionUser(c.sessionUser);
        if (c.takenOver)
            await(takeOverOutbox(*c.sessionUser, sync.file.db, &sync.engine));
        await(sync.engine.pushImmediately(id));
        await(sync.engine.drain());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !sync.engine.isDraining(); }, kPatience));

        EXPECT_EQ(sync.outbox.received().size(), c.sent ? 1 : 0);
        const OutboxData row = sync.row(id);
        EXPECT_EQ(row.status, QString(c.sent ? OutboxStatus::synced : OutboxStatus::pending));
        EXPECT_EQ(row.retryCount, 0);
        EXPECT_EQ(row.ownerUserId, c.takenOver ? c.sessionUser : QStringLiteral("u1"));
        EXPECT_EQ(sync.engine.heartbeatActive(), false) << "others' rows wait for a sign-in";
        if (c.sessionUser) {
            EXPECT_EQ(await(sync.file.db.pendingCountOfOthers(*c.sessionUser)), c.waitingForOthers);
        }
    }
}

TEST(OutboxOwnership, SubmittingNeedsASignedInUserWhoseRowsItBecomes)
{
    SyncHarness sync;
    sync.engine.setSessionUser(QStringLiteral("u7"));
    const SaleSubmitResult sale =
        await(sync.submitter.submit(SyncHarness::salePayload("p1", 1), "s1", 3));
    EXPECT_TRUE(await(*sale.delivered));
    EXPECT_EQ(sync.row(sale.outboxId).ownerUserId, QStringLiteral("u7"));

    sync.engine.setSessionUser(std::nullopt);
    EXPECT_THROW(await(sync.submitter.submitExpense({}, "s1", 5)), std::logic_error);
    EXPECT_EQ(sync.outboxSyncIds().size(), 1);
}

TEST(OutboxOwnership, OnlyAnOwnerOrAnAdminIsAskedToSendOtherUsersRows)
{
    const struct
    {
        QList<Role> roles;
        int rowsOfOthers;
        std::optional<int> asked;
    } cases[] = {
        {{Role::owner}, 3, 3},
        {{Role::admin}, 1, 1},
        {{Role::cashier, Role::admin}, 2, 2},
        {{Role::owner}, 0, std::nullopt},
        {{Role::cashier}, 3, std::nullopt},
        {{Role::stockManager}, 3, std::nullopt},
        {{Role::superAdmin}, 3, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(roleWires(c.roles).join(u',').toStdString() + " " +
                     std::to_string(c.rowsOfOthers));
        UserInfo user;
        user.setRoles(c.roles);
        EXPECT_EQ(outboxHandoverQuestion(user, c.rowsOfOthers), c.asked);
    }
}
