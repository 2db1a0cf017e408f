/*
 * Runs the support list, ticket and reply-photo providers against a fake backend that records its
 * requests, with no widgets involved. Fixtures register the answers, a test creates a provider
 * that starts loading by itself, and time is moved by hand through manual tickers and a fake app
 * lifecycle. Where a test counts the requests of a beat or a refresh, it first marks the client's
 * cache stale, since a cached answer would not reach the backend. To show that something was not
 * sent, a test sends a marker request and looks at the recorded requests once that is answered.
 */
#include "core/i18n/translator.h"
#include "features/support/providers/support_photos_provider.h"
#include "features/support/providers/support_provider.h"
#include "features/support/providers/support_ticket_provider.h"

#include "support/backend_fixture.h"
#include "support/fake_app_lifecycle.h"
#include "support/manual_ticker.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

using fake::FakeResponse;
using fake::Fault;

// The id t1 has to match the one in the routes and in the ticket providers the tests open.
QByteArray emptyThread()
{
    return R"({"id":"t1","topicId":"bug.sync","category":"BUG","subject":"S","status":"OPEN",)"
           R"("createdAt":"2025-01-01T10:00:00Z","messages":[]})";
}

// A body that is no JSON object, or lacks the key, gives an empty array, so a comparison with
// expected ids fails instead of crashing.
QJsonArray idsSentTo(const fake::RecordedRequest &request, const char *key)
{
    return QJsonDocument::fromJson(request.body).object()[QLatin1String(key)].toArray();
}

// The subject goes into the JSON as it is, so a quote or backslash in it would break the answer.
QByteArray ticketList(const QString &subject)
{
    return (R"([{"id":"t1","topicId":"bug.sync","category":"BUG","lastMessageAt":"2025-01-01T10:00:00Z","createdAt":"2025-01-01T10:00:00Z","subject":")" +
            subject + R"(","status":"OPEN"}])")
        .toUtf8();
}

class SupportProviderTest : public ::testing::Test, public BackendFixture
{
protected:
    SupportProviderTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = {}, .timeouts = {}})
    {
        // Registered before a provider exists, because a provider begins its first load when it is
        // constructed, even without startLive().
        backend.on("GET", "/support", FakeResponse::json(ticketList("First")));
    }

    // Returns after the first load, so the backend has then seen one GET and later counts go on
    // from 1. The check is an EXPECT because gtest's ASSERT macros need a function that returns
    // void.
    std::unique_ptr<SupportProvider> makeList()
    {
        auto provider =
            std::make_unique<SupportProvider>(client, translator, &lifecycle, tickers.factory());
        provider->startLive();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !provider->loading(); }, 3000));
        return provider;
    }

    int listRequests() const { return int(backend.requestsTo("GET", "/support").size()); }

    // As fixture members these outlive the providers that a test creates as locals and hands them
    // to.
    Translator translator{QStringLiteral("en")};
    FakeAppLifecycle lifecycle;
    // Tickers stand in made in the order of their creation: here the list's is made[0], that of a
    // ticket opened after it made[1].
    ManualTickers tickers;
};

TEST_F(SupportProviderTest, ReloadsOnItsBeatOnlyInTheForegroundWithoutASpinner)
{
    auto list = makeList();
    ASSERT_EQ(tickers.made.size(), 1);
    EXPECT_EQ(tickers.made[0]->interval(), 60s);
    // Five minutes in the foreground: five silent reloads (served by the cache or not).
    for (int i = 0; i < 5; ++i) {
        client.cache().markAllStale();
        // wait() counts only signals emitted while it waits, so the answer has to arrive through
        // the event loop after tick() has returned.
        QSignalSpy answered(list.get(), &SupportProvider::changed);
        tickers.tick();
        EXPECT_FALSE(list->loading());
        ASSERT_TRUE(answered.wait(3000));
        // The first load was request 1, so the beat with i = 0 makes 2 and the last one, i = 4,
        // makes 6.
        EXPECT_EQ(listRequests(), 2 + i);
    }
    lifecycle.pause();
    EXPECT_FALSE(tickers.made[0]->isActive());
    tickers.tick();
    // The cache is marked stale after the paused tick and before the return, so the reload on
    // resume reaches the backend and brings the count from 6 to 7.
    client.cache().markAllStale();
    lifecycle.resume();
    // Back in front: one reload at once, and the beat starts again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return listRequests() == 7; }, 3000));
    EXPECT_TRUE(tickers.made[0]->isActive());

    auto ticket = std::make_unique<SupportTicketProvider>(client, translator, &lifecycle, "t1",
                                                          tickers.factory());
    ticket->startLive();
    EXPECT_EQ(tickers.made[1]->interval(), 20s);
    // The ticker's entry keeps its place in made but reads as null once the provider is destroyed.
    list.reset();
    // A provider that is gone never speaks again.
    EXPECT_FALSE(tickers.made[0]);
}

TEST_F(SupportProviderTest, ARefreshRunsOnceAtATimeAndAFailedReloadKeepsTheList)
{
    auto list = makeList();
    // The delay keeps the first refresh running while the second call comes in. The first load and
    // one refresh make the 2 requests expected below.
    backend.fault("GET", "/support", Fault::delayed(200ms));
    client.cache().markAllStale();
    list->refreshNow();
    EXPECT_TRUE(list->refreshing());
    list->refreshNow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !list->refreshing(); }, 3000));
    EXPECT_EQ(listRequests(), 2);

    backend.clearFaults();
    // This fault has no once(), so it fails the refresh here and also the first load of the second
    // provider further down.
    backend.fault("GET", "/support", Fault::answer(FakeResponse::error(500, "X", "down")));
    client.cache().markAllStale();
    await(list->refreshNow());
    // The ticket of the first load is still there, and with something to show the failure is not
    // reported as an error.
    EXPECT_EQ(list->tickets().size(), 1);
    EXPECT_FALSE(list->error());

    // Without a list the failure is shown, worded from the server's message.
    SupportProvider empty(client, translator, &lifecycle, tickers.factory());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !empty.loading(); }, 3000));
    EXPECT_EQ(empty.error(), QStringLiteral("down"));
}

TEST_F(SupportProviderTest, AnOlderAnswerNeverReplacesANewerOne)
{
    // A beat's reload still on its way when a reply is stored answers with the thread as it was
    // before the reply, after the reload that follows the reply.
    std::atomic<bool> slowNext = false;
    // The flags are shared by the request handlers and the test body, hence atomic.
    std::atomic<bool> replied = false;
    std::atomic<bool> slowAnswered = false;
    backend.on("GET", "/support/t1", [&](const fake::RecordedRequest &) {
        // Read before the sleep, so the slow answer carries the thread without the reply although
        // it leaves after the reply was stored.
        const bool before = !replied;
        // exchange() clears the flag as it reads it, so one GET is held back and the reload that
        // follows the reply passes at once.
        if (slowNext.exchange(false)) {
            QThread::msleep(600);
            slowAnswered = true;
        }
        return FakeResponse::json(
            QByteArray(
                R"({"id":"t1","topicId":"bug.sync","category":"BUG","subject":"S","status":"OPEN",)"
                R"("createdAt":"2025-01-01T10:00:00Z","messages":[)") +
            (before ? ""
                    : R"({"id":"m","authorKind":"USER","body":"hello",)"
                      R"("createdAt":"2025-01-01T10:00:00Z","attachments":[]})") +
            "]}");
    });
    backend.on("POST", "/support/t1/messages", [&](const fake::RecordedRequest &) {
        replied = true;
        return FakeResponse::json(R"({"id":"m","authorKind":"USER","body":"hello",)"
                                  R"("createdAt":"2025-01-01T10:00:00Z","attachments":[]})");
    });
    SupportTicketProvider ticket(client, translator, &lifecycle, "t1", tickers.factory());
    ticket.startLive();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticket.detail().has_value(); }, 3000));
    slowNext = true;
    client.cache().markAllStale();
    tickers.tick();
    // The reload must have reached the backend before the reply goes out, or it would find the
    // reply already stored.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return backend.requestsTo("GET", "/support/t1").size() == 2; }, 3000));
    EXPECT_EQ(await(ticket.sendReply("hello")), std::nullopt);
    ASSERT_EQ(ticket.detail()->messages.size(), 1);
    // The slow reload's answer is in by the time a later request is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowAnswered.load(); }, 5000));
    sendMarkerRequest(client);
    // Taking the older answer would empty the thread again and give 0 here.
    EXPECT_EQ(ticket.detail()->messages.size(), 1);
}

TEST_F(SupportProviderTest, ARepliedTicketReloadsAndAFailedReplyWordsTheProblem)
{
    backend.on(
        "GET", "/support/t1",
        FakeResponse::json(
            R"({"id":"t1","topicId":"bug.sync","category":"BUG","subject":"S","status":"OPEN",)"
            R"("createdAt":"2025-01-01T10:00:00Z","messages":[]})"));
    SupportTicketProvider ticket(client, translator, &lifecycle, "t1", tickers.factory());
    ASSERT_TRUE(QTest::qWaitFor([&] { return ticket.detail().has_value(); }, 3000));
    backend.on("POST", "/support/t1/messages", FakeResponse::error(422, "X", "Too long"));
    // sendReply() yields the text to show when it fails and nullopt when the reply was stored.
    EXPECT_EQ(await(ticket.sendReply("hello")), QStringLiteral("Too long"));
    EXPECT_FALSE(ticket.sending());
    // With an empty message from the server there is nothing to quote, so the translated fallback
    // is expected.
    backend.on("POST", "/support/t1/messages", FakeResponse::error(400, "X", ""));
    EXPECT_EQ(await(ticket.sendReply("hello")),
              translator.tr(QStringLiteral("support.replyFailed")));
    backend.on("POST", "/support/t1/messages",
               FakeResponse::json(R"({"id":"m","authorKind":"USER","body":"hello",)"
                                  R"("createdAt":"2025-01-01T10:00:00Z","attachments":[]})"));
    // Counted afresh, so the check sees just the one reload that has reached the backend by the
    // time sendReply() ends.
    const int before = int(backend.requestsTo("GET", "/support/t1").size());
    EXPECT_EQ(await(ticket.sendReply("hello")), std::nullopt);
    EXPECT_EQ(backend.requestsTo("GET", "/support/t1").size(), before + 1);

    backend.on("POST", "/support/t1/close", FakeResponse::error(503, "X", ""));
    // A true result stands for a failed close here, not for success; the ticket stays open.
    EXPECT_TRUE(await(ticket.close()));
    EXPECT_EQ(ticket.detail()->status, TicketStatus::open);
}

// Adds a thread, uploads with running ids and a reply that succeeds. It sets no answer for the
// discard route: the tests look at which discards were requested, not at what came back.
class SupportPhotosTest : public SupportProviderTest
{
protected:
    SupportPhotosTest()
    {
        backend.on("GET", "/support/t1", FakeResponse::json(emptyThread()));
        backend.on("POST", "/support/attachments", [this](const fake::RecordedRequest &) {
            // Incremented before use, so the first upload of a test gets p1, the next p2, and so
            // on across drafts.
            const int number = ++uploads;
            return FakeResponse::json(QStringLiteral(R"({"id":"p%1","url":"https://x/p",)"
                                                     R"("contentType":"image/jpeg","byteSize":3})")
                                          .arg(number)
                                          .toUtf8());
        });
        backend.on("POST", "/support/t1/messages",
                   FakeResponse::json(R"({"id":"m","authorKind":"USER","body":"hello",)"
                                      R"("createdAt":"2025-01-01T10:00:00Z","attachments":[]})"));
    }

    // Does not call startLive(), so no beat adds requests of its own while a test counts them.
    std::unique_ptr<SupportTicketProvider> openTicket()
    {
        auto ticket = std::make_unique<SupportTicketProvider>(client, translator, &lifecycle, "t1",
                                                              tickers.factory());
        EXPECT_TRUE(QTest::qWaitFor([&] { return ticket->detail().has_value(); }, 3000));
        return ticket;
    }

    // The pictures are identical; uploads are told apart by the id the backend hands out.
    static QList<PickedImage> photos(int count)
    {
        return QList<PickedImage>(count, PickedImage{QByteArray("\xFF\xD8\xFF", 3), "image/jpeg"});
    }

    QList<fake::RecordedRequest> discards() const
    {
        return backend.requestsTo("POST", "/support/attachments/discard");
    }

    // Every id discarded so far, sorted: discards travel on their own and may arrive in any order.
    QStringList discardedIds() const
    {
        QStringList ids;
        for (const fake::RecordedRequest &request : discards()) {
            for (const QJsonValue &id : idsSentTo(request, "ids"))
                ids.append(id.toString());
        }
        ids.sort();
        return ids;
    }

    std::atomic<int> uploads = 0;
};

// A create that fails (refused, or stored with its answer lost) leaves the photos it carried: the
// ticket may hold them.
TEST_F(SupportPhotosTest, ATicketWhoseCreateFailedKeepsItsPhotos)
{
    auto list = makeList();
    for (const auto &answer :
         {FakeResponse::error(500, "X", "Down"), FakeResponse::json("{}", 201)}) {
        // Replaces the answer of the round before. The 201 with an empty object is a ticket that
        // was stored but whose id never arrived.
        backend.on("POST", "/support", answer);
        const std::optional<QString> id = await(list->createTicket(
            "bug.sync", "S", "body", {}, {QStringLiteral("p1"), QStringLiteral("p2")}));
        EXPECT_TRUE(!id || id->isEmpty());
    }
    // A discard would be on its way by the time the marker's answer is back.
    sendMarkerRequest(client);
    EXPECT_TRUE(discards().isEmpty());
}

TEST_F(SupportPhotosTest, AReplysPhotosLeaveTheDraftOnlyOnceTheReplyIsStored)
{
    auto ticket = openTicket();
    SupportPhotosProvider &draft = ticket->replyPhotos();
    await(draft.upload(photos(2)));
    ASSERT_EQ(draft.ids(), QStringList({"p1", "p2"}));
    // A reply takes three photos at most, so 3 - 2 leaves room for one.
    EXPECT_EQ(draft.room(), 1);

    // once() lets the second try through to the fixture's normal answer.
    backend.fault("POST", "/support/t1/messages",
                  fake::Fault::answer(FakeResponse::error(500, "X", "down")).once());
    EXPECT_EQ(await(ticket->sendReply("hello")), QStringLiteral("down"));
    EXPECT_EQ(draft.ids(), QStringList({"p1", "p2"})) << "kept for another try";
    EXPECT_FALSE(ticket->pendingReply());

    const QSignalSpy changes(ticket.get(), &SupportTicketProvider::changed);
    // The task runs up to its first suspension when it is called, so the pending reply can be seen
    // before the result is awaited.
    QCoro::Task<std::optional<QString>> sending = ticket->sendReply("hello");
    ASSERT_TRUE(ticket->pendingReply());
    EXPECT_EQ(ticket->pendingReply()->attachments.size(), 2);
    EXPECT_EQ(await(std::move(sending)), std::nullopt);
    EXPECT_TRUE(draft.attachments().isEmpty());
    EXPECT_FALSE(ticket->pendingReply());
    EXPECT_FALSE(changes.isEmpty());
    // last() is the try that succeeded; the failed one was recorded before it.
    EXPECT_EQ(idsSentTo(backend.requestsTo("POST", "/support/t1/messages").last(), "attachmentIds"),
              QJsonArray({"p1", "p2"}));
    ticket.reset();
    sendMarkerRequest(client);
    EXPECT_TRUE(discards().isEmpty());
}

TEST_F(SupportPhotosTest, PhotosLeftBehindAreDiscardedButNotThoseOfAReplyOnItsWay)
{
    // Removed, and left when the thread closes.
    auto ticket = openTicket();
    await(ticket->replyPhotos().upload(photos(2)));
    ticket->replyPhotos().remove("p1");
    EXPECT_EQ(ticket->replyPhotos().ids(), QStringList({"p2"}));
    ticket.reset();
    // The removal sends one request for p1, and destroying the ticket sends another for p2.
    ASSERT_TRUE(QTest::qWaitFor([&] { return discards().size() == 2; }, 3000));
    EXPECT_EQ(discardedIds(), QStringList({"p1", "p2"}));
    backend.clearRequests();

    // The thread closes while a reply with a photo is on its way.
    ticket = openTicket();
    await(ticket->replyPhotos().upload(photos(1)));
    backend.fault("POST", "/support/t1/messages", fake::Fault::delayed(300ms));
    // The returned task is dropped on purpose: the reply goes on without it, even after the ticket
    // is destroyed on the next line.
    ticket->sendReply("hello");
    ticket.reset();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !backend.requestsTo("POST", "/support/t1/messages").isEmpty(); }, 3000));
    sendMarkerRequest(client);
    EXPECT_TRUE(discards().isEmpty());
    backend.clearFaults();

    // An upload that ends after its draft was dropped.
    ticket = openTicket();
    backend.fault("POST", "/support/attachments", fake::Fault::delayed(300ms));
    ticket->replyPhotos().upload(photos(2));
    // Both photos count as uploading from the start, although they are sent one after the other.
    EXPECT_EQ(ticket->replyPhotos().uploading(), 2);
    ticket.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !discards().isEmpty(); }, 3000));
    // Uploads p1 to p3 belong to the parts above, so the one that was on its way when the draft
    // went is p4.
    EXPECT_EQ(discardedIds(), QStringList({QStringLiteral("p%1").arg(uploads)}));
    sendMarkerRequest(client);
    // Requests were cleared after the first part: one of the two is the photo of the unfinished
    // reply, the other is p4. A fifth upload would make it 3.
    EXPECT_EQ(backend.requestsTo("POST", "/support/attachments").size(), 2)
        << "the photos after it are not sent at all";
}

} // namespace
