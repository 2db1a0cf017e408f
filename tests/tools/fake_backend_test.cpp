/*
 * Checks the fake HTTP backend from the client's side: real requests go out through
 * QNetworkAccessManager, and the replies and the backend's own records are compared with what the
 * test set up. Each test first registers routes, faults or an event stream on the fixture's
 * backend, then sends requests and waits in a Qt event loop for the outcome. Where the order
 * matters, a test waits for a backend counter such as hungRequests or openEventStreams before its
 * next step, so it does not depend on fixed sleeps.
 */
#include "fake_backend/fake_backend.h"

#include "support/qt_printers.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace corvanta::fake;
using namespace std::chrono_literals;

namespace {

class FakeBackendTest : public ::testing::Test
{
protected:
    QNetworkRequest request(const QString &pathAndQuery) const
    {
        // The path is joined as text, so escapes such as %2F reach the server as the test wrote
        // them.
        return QNetworkRequest(QUrl(_backend.baseUrl().toString() + pathAndQuery));
    }

    static bool finish(QNetworkReply *reply)
    {
        // Waiting runs the event loop, without which the reply would make no progress; after 5000
        // ms it gives false and the caller's ASSERT stops the test.
        return QTest::qWaitFor([reply] { return reply->isFinished(); }, 5000);
    }

    static int status(QNetworkReply *reply)
    {
        // Gives 0 when no HTTP answer arrived, because the attribute is then an invalid QVariant.
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    }

    // Declared before the network manager, so it is destroyed after it and client connections go
    // first.
    FakeBackend _backend;
    QNetworkAccessManager _network;
};

TEST_F(FakeBackendTest, AnswersFromRoutesAndRecordsWhatTheClientSent)
{
    _backend.on("GET", "/products/:id", [](const RecordedRequest &sent) {
        return FakeResponse::json("{\"id\":\"" + sent.pathParams.value("id").toUtf8() + "\"}")
            .withHeader("x-organization-country", "BD");
    });
    // The escaped slash keeps "a%2Fb" a single path segment, so it still matches :id; the handler
    // sees it decoded as "a/b", while the recorded path stays escaped.
    QNetworkRequest get = request("/products/a%2Fb?search=a%2Bb%20c&page=2");
    get.setRawHeader("Authorization", "Bearer t");
    std::unique_ptr<QNetworkReply> reply(_network.get(get));
    ASSERT_TRUE(finish(reply.get()));
    EXPECT_EQ(status(reply.get()), 200);
    EXPECT_EQ(reply->readAll(), QByteArray(R"({"id":"a/b"})"));
    EXPECT_EQ(reply->rawHeader("x-organization-country"), QByteArray("BD"));

    // No route answers this request, yet it must still be recorded next to the first one.
    QNetworkRequest post = request("/sync");
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    std::unique_ptr<QNetworkReply> missing(_network.post(post, R"({"offlineSyncId":"u1"})"));
    ASSERT_TRUE(finish(missing.get()));
    EXPECT_EQ(status(missing.get()), 404);

    const QList<RecordedRequest> sent = _backend.requests();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[0].method, QByteArray("GET"));
    EXPECT_EQ(sent[0].path, QString("/products/a%2Fb"));
    EXPECT_EQ(sent[0].rawQuery, QByteArray("search=a%2Bb%20c&page=2"));
    // Decoding turns %2B into a plus and %20 into a space; the raw query checked above keeps both
    // escapes.
    EXPECT_EQ(sent[0].queryValue("search"), QString("a+b c"));
    EXPECT_EQ(sent[0].queryValue("missing"), std::nullopt);
    // Set as "Authorization" and found in lower case, so the lookup must not depend on the case of
    // the name.
    EXPECT_EQ(sent[0].header("authorization"), QByteArray("Bearer t"));
    EXPECT_EQ(_backend.requestsTo("POST", "/sync").value(0).body,
              QByteArray(R"({"offlineSyncId":"u1"})"));
}

// A client that takes compressed answers gets them as they are: compressing each one at the
// library's slowest setting cost tens of milliseconds an answer.
TEST_F(FakeBackendTest, AnswersUncompressedWhateverTheClientAccepts)
{
    // One hundred records of 21 bytes plus 4 bytes around them make 2104 bytes of repetitive text;
    // the closing {} keeps the last comma valid JSON.
    const QByteArray body = "[" + QByteArray(R"({"name":"Rice 5 kg"},)").repeated(100) + "{}]";
    _backend.on("GET", "/products", FakeResponse::json(body));
    QNetworkRequest get = request("/products");
    // Set by hand, Qt hands the bytes over as they came.
    get.setRawHeader("Accept-Encoding", "br, gzip, deflate");
    std::unique_ptr<QNetworkReply> reply(_network.get(get));
    ASSERT_TRUE(finish(reply.get()));
    EXPECT_FALSE(reply->hasRawHeader("Content-Encoding"));
    EXPECT_EQ(reply->readAll(), body);
}

TEST_F(FakeBackendTest, FaultsFailDropHangAndSlowARoute)
{
    _backend.on("GET", "/users/me", FakeResponse::json("{}"));
    // The fault lies over a working route: the first request gets 503, the second reaches the
    // route and gets 200.
    _backend.fault("GET", "/users/me",
                   Fault::answer(FakeResponse::error(503, "MAINTENANCE_MODE", "Back soon")).once());
    std::unique_ptr<QNetworkReply> failed(_network.get(request("/users/me")));
    ASSERT_TRUE(finish(failed.get()));
    EXPECT_EQ(status(failed.get()), 503);
    EXPECT_EQ(failed->readAll(),
              QByteArray(R"({"code":"MAINTENANCE_MODE","message":"Back soon"})"));
    std::unique_ptr<QNetworkReply> healed(_network.get(request("/users/me")));
    ASSERT_TRUE(finish(healed.get()));
    EXPECT_EQ(status(healed.get()), 200);
    EXPECT_EQ(_backend.faultsApplied("GET", "/users/me"), 1) << "a fault once applies once";

    // There is no route for /sync, so this also shows that a fault needs none.
    _backend.fault("POST", "/sync", Fault::dropped());
    QNetworkRequest post = request("/sync");
    post.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    std::unique_ptr<QNetworkReply> dropped(_network.post(post, "{}"));
    ASSERT_TRUE(finish(dropped.get()));
    EXPECT_EQ(dropped->error(), QNetworkReply::RemoteHostClosedError);
    EXPECT_EQ(status(dropped.get()), 0);

    _backend.fault("GET", "/stores", Fault::hanging());
    std::unique_ptr<QNetworkReply> held(_network.get(request("/stores")));
    // The request must have reached the backend before the later one is sent, or the test would
    // not show that a held request leaves others free.
    ASSERT_TRUE(QTest::qWaitFor([this] { return _backend.hungRequests() == 1; }, 5000));
    // A later request is answered while the held one still waits.
    std::unique_ptr<QNetworkReply> later(_network.get(request("/users/me")));
    ASSERT_TRUE(finish(later.get()));
    EXPECT_FALSE(held->isFinished());
    // Once released, the request goes on to normal routing; /stores has no route here, hence the
    // 404 below.
    _backend.releaseHung();
    ASSERT_TRUE(finish(held.get()));
    EXPECT_EQ(status(held.get()), 404);

    const QByteArray body(40, 'x');
    _backend.on("GET", "/reports", FakeResponse::json(body));
    _backend.fault("GET", "/reports", Fault::slow(20ms));
    std::unique_ptr<QNetworkReply> slow(_network.get(request("/reports")));
    QByteArray received;
    int pieces = 0;
    QObject::connect(slow.get(), &QNetworkReply::readyRead, slow.get(), [&] {
        // Reading inside the slot empties the reply each time, so the pieces are collected here
        // and counted to show that the body did not come all at once.
        received += slow->readAll();
        ++pieces;
    });
    ASSERT_TRUE(finish(slow.get()));
    EXPECT_EQ(received, body);
    EXPECT_GE(pieces, 2);
}

TEST_F(FakeBackendTest, StreamsTheEventsThatTheTestSends)
{
    _backend.serveEvents("/products/events");
    std::unique_ptr<QNetworkReply> stream(_network.get(request("/products/events")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return _backend.openEventStreams() == 1; }, 5000));
    // The line break inside the data must become two data lines, as an event stream ends a field
    // at a line break.
    _backend.sendEvent("{\"id\":\"p1\"}\n{\"id\":\"p2\"}", "product.updated");
    QByteArray received;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // An event may arrive in several reads, so they are joined until the blank line that
            // ends it.
            received += stream->readAll();
            return received.endsWith("\n\n");
        },
        5000));
    EXPECT_EQ(
        received,
        QByteArray("event: product.updated\ndata: {\"id\":\"p1\"}\ndata: {\"id\":\"p2\"}\n\n"));
    EXPECT_EQ(stream->header(QNetworkRequest::ContentTypeHeader).toString(),
              QString("text/event-stream"));

    _backend.closeEvents();
    ASSERT_TRUE(finish(stream.get()));
    EXPECT_EQ(stream->error(), QNetworkReply::NoError);
    EXPECT_TRUE(QTest::qWaitFor([this] { return _backend.openEventStreams() == 0; }, 5000));

    // A client that goes away is noticed, and the backend still stops at once with a stream open.
    std::unique_ptr<QNetworkReply> abandoned(_network.get(request("/products/events")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return _backend.openEventStreams() == 1; }, 5000));
    abandoned->abort();
    EXPECT_TRUE(QTest::qWaitFor([this] { return _backend.openEventStreams() == 0; }, 5000));
    // Neither closeEvents nor abort ends this stream before the test returns, so the fixture is
    // torn down right after a stream was open.
    std::unique_ptr<QNetworkReply> open(_network.get(request("/products/events")));
    ASSERT_TRUE(QTest::qWaitFor([this] { return _backend.openEventStreams() == 1; }, 5000));
}

} // namespace
