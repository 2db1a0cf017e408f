#include "core/offline/catalog_events.h"

#include "support/backend_fixture.h"
#include "support/error_log_capture.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

using fake::FakeResponse;
using fake::Fault;

constexpr CatalogEvents::Timing kTiming{
    .receiveTimeout = 5000ms, .firstBackoff = 100ms, .maxBackoff = 400ms};

bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, 5000);
}

class CatalogEventsTest : public ::testing::Test, public BackendFixture
{
protected:
    CatalogEventsTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .timeouts = {5000ms, 5000ms}})
    {
        preferences.setString("active_store_id", "s1");
        backend.serveEvents("/products/events");
        client.initialize([this] { ++unauthorized; });
    }

    std::unique_ptr<CatalogEvents> makeEvents(CatalogEvents::Timing timing = kTiming)
    {
        return std::make_unique<CatalogEvents>(
            client, [this] { ++rings; }, timing);
    }
    int connections() const { return int(backend.requestsTo("GET", "/products/events").size()); }
    bool streamsOpen(int count)
    {
        return waitFor([&] { return backend.openEventStreams() == count; });
    }
    bool rang(int count)
    {
        return waitFor([&] { return rings == count; });
    }
    // Ends the open stream and waits until the events have seen its end, which comes after every
    // byte sent before it: what those bytes rang has rung by then.
    bool readToTheEnd(const CatalogEvents &events)
    {
        backend.closeEvents();
        return waitFor([&] { return events.isRetryPending(); });
    }

    int rings = 0;
    int unauthorized = 0;
};

TEST_F(CatalogEventsTest, RingsForEveryDataLineAndForNothingElse)
{
    const auto events = makeEvents();
    events->start();
    ASSERT_TRUE(streamsOpen(1));
    const auto request = backend.requestsTo("GET", "/products/events").first();
    EXPECT_EQ(request.header("authorization"), QByteArray("Bearer token-1"));
    EXPECT_EQ(request.header("x-store-id"), QByteArray("s1"));
    EXPECT_EQ(request.header("accept"), QByteArray("text/event-stream"));

    backend.sendRaw("data: one\nevent: product.updated\n: a comment\nid: 7\nretry: 5\n\n"
                    "data:two\r\ndata: thr");
    ASSERT_TRUE(rang(2));
    // A line rings only once it is complete. Nothing shows that its first half has been read: the
    // pause gives a wrong ring time to come.
    QTest::qWait(50);
    EXPECT_EQ(rings, 2);
    backend.sendRaw("ee\r");
    ASSERT_TRUE(rang(3));
    backend.sendEvent("{\"id\":\"p1\"}\n{\"id\":\"p2\"}", "product.updated");
    ASSERT_TRUE(rang(5));
    ASSERT_TRUE(readToTheEnd(*events));
    EXPECT_EQ(rings, 5);
    EXPECT_EQ(connections(), 1);
}

TEST_F(CatalogEventsTest, ADroppedStreamComesBackAndRingsOnceForWhatItMissed)
{
    const auto events = makeEvents();
    events->start();
    ASSERT_TRUE(streamsOpen(1));
    backend.closeEvents();
    ASSERT_TRUE(waitFor([&] { return connections() == 2; }));
    ASSERT_TRUE(rang(1));
    backend.sendEvent("x");
    ASSERT_TRUE(rang(2));
    ASSERT_TRUE(readToTheEnd(*events));
    EXPECT_EQ(rings, 2);
}

TEST_F(CatalogEventsTest, FailuresAreRetriedWithGrowingDelays)
{
    backend.fault("GET", "/products/events",
                  Fault::answer(FakeResponse::error(500, "INTERNAL", "down")));
    const auto events = makeEvents();
    events->start();
    QList<std::chrono::milliseconds> delays;
    for (int failures = 1; failures <= 4; ++failures) {
        ASSERT_TRUE(waitFor([&] { return connections() == failures && events->isRetryPending(); }));
        delays.append(events->retryDelay());
    }
    EXPECT_EQ(delays, QList<std::chrono::milliseconds>({100ms, 200ms, 400ms, 400ms}));

    // A connection that succeeds starts the delays over; the first one has missed nothing.
    backend.clearFaults();
    ASSERT_TRUE(streamsOpen(1));
    EXPECT_EQ(rings, 0);
    backend.closeEvents();
    ASSERT_TRUE(waitFor([&] { return events->isRetryPending(); }));
    EXPECT_EQ(events->retryDelay(), 100ms);
    ASSERT_TRUE(rang(1));
}

TEST_F(CatalogEventsTest, ARefusedSessionStopsTheStreamForGood)
{
    for (const int status : {401, 403}) {
        SCOPED_TRACE(status);
        backend.clearRequests();
        unauthorized = 0;
        rings = 0;
        backend.fault("GET", "/products/events",
                      Fault::answer(FakeResponse::error(status, "NO", "refused")).once());
        const auto events = makeEvents();
        events->start();
        ASSERT_TRUE(waitFor([&] { return !events->isRunning(); }));
        EXPECT_FALSE(events->isRetryPending());
        waitOutTimersOf(kTiming.firstBackoff);
        EXPECT_EQ(connections(), 1);
        // The client's own reaction to a 401: the session ends.
        EXPECT_EQ(unauthorized, status == 401 ? 1 : 0);

        events->start();
        ASSERT_TRUE(streamsOpen(1));
        EXPECT_EQ(rings, 0);
    }
}

TEST_F(CatalogEventsTest, ASilentStreamIsDroppedAndOpenedAgain)
{
    const auto events =
        makeEvents({.receiveTimeout = 300ms, .firstBackoff = 50ms, .maxBackoff = 50ms});
    events->start();
    ASSERT_TRUE(streamsOpen(1));
    ASSERT_TRUE(waitFor([&] { return connections() == 2; }));
    ASSERT_TRUE(rang(1));
}

TEST_F(CatalogEventsTest, TextThatIsNotUtf8EndsTheConnection)
{
    const auto events = makeEvents();
    events->start();
    ASSERT_TRUE(streamsOpen(1));
    backend.sendRaw("data: \xff\xfe\n");
    ASSERT_TRUE(waitFor([&] { return connections() == 2; }));
    // Only the ring for what may have been missed; the broken line rang nothing.
    ASSERT_TRUE(rang(1));
    ASSERT_TRUE(readToTheEnd(*events));
    EXPECT_EQ(rings, 1);
}

TEST_F(CatalogEventsTest, ALineThatNeverEndsIsAFaultAndTheDelaysGoOnGrowing)
{
    const test::ErrorLogCapture log;
    const auto events = makeEvents();
    events->start();
    QList<std::chrono::milliseconds> delays;
    for (int fault = 1; fault <= 3; ++fault) {
        ASSERT_TRUE(streamsOpen(1));
        // Just past the cap, in pieces, as a peer that never sends a line end would.
        backend.sendRaw("data: " + QByteArray(EventLineReader::kMaxLineLength / 2, 'x'));
        backend.sendRaw(QByteArray(EventLineReader::kMaxLineLength / 2, 'x'));
        ASSERT_TRUE(waitFor([&] { return connections() == fault && events->isRetryPending(); }));
        delays.append(events->retryDelay());
        ASSERT_TRUE(waitFor([&] { return connections() == fault + 1; }));
    }
    EXPECT_EQ(delays, QList<std::chrono::milliseconds>({100ms, 200ms, 400ms}));

    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 3);
    for (const QString &line : lines) {
        EXPECT_TRUE(line.endsWith("[CatalogEvents] MalformedResponseException: GET "
                                  "/products/events sent a line longer than 1048576 characters"))
            << line.toStdString();
    }
    // Only the rings for what may have been missed after each reconnection.
    ASSERT_TRUE(rang(3));
    ASSERT_TRUE(readToTheEnd(*events));
    EXPECT_EQ(rings, 3);
}

TEST_F(CatalogEventsTest, AfterStopNothingRingsOrReconnects)
{
    const auto events = makeEvents();
    events->start();
    ASSERT_TRUE(streamsOpen(1));
    events->stop();
    events->stop();
    ASSERT_TRUE(streamsOpen(0));
    backend.sendEvent("late");
    waitOutTimersOf(kTiming.firstBackoff);
    EXPECT_EQ(rings, 0);
    EXPECT_FALSE(events->isRetryPending());
    EXPECT_EQ(connections(), 1);
}

} // namespace
