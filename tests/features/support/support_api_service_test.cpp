#include "core/network/api_exception.h"
#include "features/support/data/support_api_service.h"

#include "support/backend_fixture.h"
#include "support/error_log_capture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

QJsonObject bodyOf(const fake::RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

class SupportApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    SupportApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = {}, .timeouts = {}})
    {
        forgetSupportAttachmentsConfig();
    }

    SupportApiService api{client};
};

TEST_F(SupportApiServiceTest, ReadsTicketsSkippingWhatIsNoObjectAndEncodesIds)
{
    backend.on(
        "GET", "/support",
        FakeResponse::json(
            R"([{"id":"t1","topicId":"bug.sync","category":"BUG","lastMessageAt":"2025-01-01T10:00:00Z","createdAt":"2025-01-01T10:00:00Z","subject":"A","status":"NEW_KIND",)"
            R"("messageCount":2,"hasUnreadReply":true},7,"x"])"));
    const QList<SupportTicket> tickets = await(api.getTickets());
    ASSERT_EQ(tickets.size(), 1);
    EXPECT_EQ(tickets[0].status, TicketStatus::open);
    EXPECT_TRUE(tickets[0].hasUnreadReply);

    backend.on("GET", "/support", FakeResponse::json(""));
    client.cache().markAllStale();
    EXPECT_TRUE(await(api.getTickets()).isEmpty());

    backend.on(
        "GET", "/support/:id",
        FakeResponse::json(
            R"({"id":"a/b","topicId":"bug.sync","category":"BUG","subject":"S","status":"CLOSED",)"
            R"("createdAt":"2025-01-01T10:00:00Z","messages":[)"
            R"({"id":"m","authorKind":"SUPPORT","body":"Hi",)"
            R"("createdAt":"2025-01-01T10:00:00Z","attachments":[]},5]})"));
    const SupportTicketDetail detail = await(api.getTicket(QStringLiteral("a/b?c")));
    EXPECT_EQ(detail.status, TicketStatus::closed);
    EXPECT_EQ(detail.messages.size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", "/support/a%2Fb%3Fc").size(), 1);
}

TEST_F(SupportApiServiceTest, SendsPhotoIdsOnlyWhenThereAreAny)
{
    backend.on("POST", "/support", FakeResponse::json("{}", 201));
    backend.on("POST", "/support/:id/messages",
               FakeResponse::json(R"({"id":"m","authorKind":"USER","body":"ok",)"
                                  R"("createdAt":"2025-01-01T10:00:00Z","attachments":[]})"));
    const QMap<QString, QString> context{{QStringLiteral("route"), QStringLiteral("/support")}};
    // An answer without an id reads as the empty text.
    EXPECT_EQ(await(api.createTicket("bug.sync", "S", "  body  ", context, {})), QString());
    EXPECT_EQ(await(api.createTicket("bug.sync", "S", "body", context, {"p1", "p2"})), QString());
    await(api.addMessage("t 1", " reply ", {}));
    await(api.addMessage("t 1", "reply", {"p3"}));

    const auto created = backend.requestsTo("POST", "/support");
    ASSERT_EQ(created.size(), 2);
    EXPECT_FALSE(bodyOf(created[0]).contains("attachmentIds"));
    EXPECT_EQ(bodyOf(created[0])["body"].toString(), QStringLiteral("body"));
    EXPECT_EQ(bodyOf(created[0])["context"].toObject()["route"].toString(),
              QStringLiteral("/support"));
    EXPECT_EQ(bodyOf(created[1])["attachmentIds"].toArray(), QJsonArray({"p1", "p2"}));
    const auto replies = backend.requestsTo("POST", "/support/t%201/messages");
    ASSERT_EQ(replies.size(), 2);
    EXPECT_FALSE(bodyOf(replies[0]).contains("attachmentIds"));
    EXPECT_EQ(bodyOf(replies[0])["body"].toString(), QStringLiteral("reply"));
    EXPECT_EQ(bodyOf(replies[1])["attachmentIds"].toArray(), QJsonArray({"p3"}));
}

TEST_F(SupportApiServiceTest, UploadsRawBytesWithTheirTypeAndDiscardsQuietly)
{
    backend.on("POST", "/support/attachments",
               FakeResponse::json(R"({"id":"p1","url":"https://x/p1","contentType":"image/jpeg",)"
                                  R"("byteSize":5,"width":4,"height":3})"));
    const QByteArray bytes("\xFF\xD8\xFF\x00\x01", 5);
    const SupportAttachment stored = await(api.uploadAttachment(bytes, "image/jpeg"));
    EXPECT_EQ(stored.id, QStringLiteral("p1"));
    EXPECT_EQ(stored.width, 4);
    const fake::RecordedRequest upload = backend.requestsTo("POST", "/support/attachments").last();
    EXPECT_EQ(upload.body, bytes);
    EXPECT_EQ(upload.header("content-type"), QByteArray("image/jpeg"));
    EXPECT_EQ(upload.header("content-length"), QByteArray("5"));

    await(api.discardAttachments({}));
    EXPECT_TRUE(backend.requestsTo("POST", "/support/attachments/discard").isEmpty());
    backend.on("POST", "/support/attachments/discard", FakeResponse::error(500, "X", "down"));
    const ErrorLogCapture log;
    await(api.discardAttachments({"p1"}));
    EXPECT_EQ(log.lines().filter(u"supportDiscardAttachments").size(), 1)
        << "quiet to the user, not to the log";
    EXPECT_EQ(
        bodyOf(backend.requestsTo("POST", "/support/attachments/discard").last())["ids"].toArray(),
        QJsonArray({"p1"}));
}

TEST_F(SupportApiServiceTest, AsksForTheConfigurationUntilOneAnswerArrived)
{
    backend.on("GET", "/support/config", FakeResponse::error(500, "X", "down"));
    EXPECT_FALSE(await(supportAttachmentsEnabled(client)));
    backend.on("GET", "/support/config",
               FakeResponse::json(R"({"attachments":{"enabled":"true"}})"));
    EXPECT_FALSE(await(supportAttachmentsEnabled(client)));
    // That answer (false) stays for the run.
    backend.on("GET", "/support/config", FakeResponse::json(R"({"attachments":{"enabled":true}})"));
    client.cache().markAllStale();
    EXPECT_FALSE(await(supportAttachmentsEnabled(client)));
    EXPECT_EQ(backend.requestsTo("GET", "/support/config").size(), 2);

    forgetSupportAttachmentsConfig();
    EXPECT_TRUE(await(supportAttachmentsEnabled(client)));
    for (const char *answer :
         {R"({"attachments":{"enabled":1}})", R"({"attachments":true})", "{}"}) {
        SCOPED_TRACE(answer);
        forgetSupportAttachmentsConfig();
        client.cache().markAllStale();
        backend.on("GET", "/support/config", FakeResponse::json(answer));
        EXPECT_FALSE(await(supportAttachmentsEnabled(client)));
    }
}

} // namespace
