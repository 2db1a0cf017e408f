/*
 * Checks the reading of support tickets, their message threads and attachments, along with the
 * fixed topic table and the accepted image types. ticket() completes a shared ticket text and
 * withoutKey() takes one key away, and the tests build their variants from these. A missing
 * required key fails with a message naming it, while optional ones fall back to a default.
 * Strictness differs by level: a thread skips entries that are not objects, an attachment list
 * refuses them.
 */
#include "domain/support_records.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Left without its closing brace so that more keys can follow; ticket() and the thread test add
// the brace.
constexpr const char *kTicket = R"({"id":"t1","topicId":"bug.printer","category":"BUG",
    "subject":"Printer","status":"IN_PROGRESS","lastMessageAt":"2024-03-05T10:00:00Z",
    "createdAt":"2024-03-04T10:00:00Z")";

// extra is empty or begins with a comma. It may repeat a base key, and the later value then
// counts: adding "status":1 makes the read complain about an int although the base says
// IN_PROGRESS.
JsonObject ticket(const char *extra)
{
    return object(QByteArray(kTicket).append(extra).append('}').constData());
}

// Takes the object by value, so the caller's copy keeps the key and can serve further rows.
JsonObject withoutKey(JsonObject json, const char *key)
{
    json.remove(QLatin1String(key));
    return json;
}

} // namespace

TEST(Support, StatusesAndCategories)
{
    // Statuses match by exact case, unlike roles, so closed in lower case reads as open, just like
    // an unknown text.
    const struct
    {
        const char *text;
        TicketStatus want;
    } statuses[] = {
        {"OPEN", TicketStatus::open},
        {"IN_PROGRESS", TicketStatus::inProgress},
        {"WAITING_ON_CUSTOMER", TicketStatus::waitingOnCustomer},
        {"RESOLVED", TicketStatus::resolved},
        {"CLOSED", TicketStatus::closed},
        {"closed", TicketStatus::open},
        {"", TicketStatus::open},
        {"ARCHIVED", TicketStatus::open},
    };
    for (const auto &c : statuses) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ticketStatusFromWire(QString::fromUtf8(c.text)), c.want);
    }
    // Label keys end in the upper-case wire text, so translations have to be stored under that
    // spelling.
    EXPECT_EQ(labelKey(TicketStatus::waitingOnCustomer), u"support.status.WAITING_ON_CUSTOMER");
    EXPECT_EQ(wire(SupportCategory::howto), u"HOWTO");
    EXPECT_EQ(labelKey(SupportCategory::feature), u"support.category.FEATURE");
}

TEST(Support, TicketsAndTheirRequiredKeys)
{
    const SupportTicket read = SupportTicket::fromJson(ticket(""));
    EXPECT_EQ(read.status, TicketStatus::inProgress);
    EXPECT_EQ(read.messageCount, 0);
    EXPECT_FALSE(read.hasUnreadReply);
    // A count sent as text is read as a number, so "4" gives 4.
    const SupportTicket counted =
        SupportTicket::fromJson(ticket(R"(,"messageCount":"4","hasUnreadReply":true)"));
    EXPECT_EQ(counted.messageCount, 4);
    EXPECT_TRUE(counted.hasUnreadReply);

    const JsonObject full = ticket("");
    // The last row reads a SupportTicketDetail and the others a SupportTicket, hence a callable in
    // each row. The wanted type can be narrower than the JSON type: a timestamp asks for ISO-8601.
    const struct
    {
        std::function<void()> read;
        const char *want;
    } cases[] = {
        {[&] { SupportTicket::fromJson(withoutKey(full, "topicId")); },
         R"(missing "topicId" (want String))"},
        {[&] { SupportTicket::fromJson(withoutKey(full, "lastMessageAt")); },
         R"(missing "lastMessageAt" (want ISO-8601))"},
        {[&] { SupportTicket::fromJson(ticket(R"(,"storeName":3)")); },
         R"("storeName" is int, want String?)"},
        {[&] { SupportTicket::fromJson(ticket(R"(,"status":1)")); },
         R"("status" is int, want String)"},
        {[&] { SupportTicketDetail::fromJson(withoutKey(full, "category")); },
         R"(missing "category" (want String))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(failureOf(c.read), QString::fromUtf8(c.want));
    }
}

// A ticket stays readable without a usable thread: null, a lone object or a text under messages
// gives an empty list.
TEST(Support, DetailThreadSkipsWhatIsNotAMessage)
{
    const char *message = R"({"id":"m1","authorKind":"SUPPORT","body":"Hi",
        "createdAt":"2024-03-05T10:00:00Z"})";
    // In the last row the bare 3 is skipped and both messages count although they share the id m1,
    // so entries are not merged by id.
    const struct
    {
        QByteArray messages;
        qsizetype want;
    } cases[] = {
        {"null", 0},
        {R"({"id":"m1"})", 0},
        {"\"none\"", 0},
        {QByteArray("[") + message + "," + message + ",3]", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.messages.toStdString());
        const QByteArray json = QByteArray(kTicket) + R"(,"messages":)" + c.messages + "}";
        EXPECT_EQ(SupportTicketDetail::fromJson(object(json.constData())).messages.size(), c.want);
    }
    const SupportTicketDetail detail = SupportTicketDetail::fromJson(ticket(""));
    EXPECT_TRUE(detail.messages.isEmpty());
    EXPECT_EQ(detail.createdAt, utc(2024, 3, 4, 10));

    // Skipping covers non-objects alone; an object that lacks a required key fails the whole
    // detail.
    EXPECT_EQ(
        failureOf([] { SupportTicketDetail::fromJson(ticket(R"(,"messages":[{"id":"m1"}])")); }),
        u"missing \"authorKind\" (want String)");
}

TEST(Support, MessagesAndAttachments)
{
    const SupportMessage message = SupportMessage::fromJson(
        object(R"({"id":"m1","authorKind":"SHOP","body":"Photo","createdAt":"2024-03-05",
                   "attachments":[{"id":"a1","url":"https://files.test/a1.webp",
                                   "contentType":"image/webp","byteSize":"2048",
                                   "width":640,"height":480},
                                  {"id":"a2","url":"u","contentType":"image/jpeg"}]})"));
    // Stops the test on a wrong count, since the lines below index into the list.
    ASSERT_EQ(message.attachments.size(), 2);
    // byteSize arrives as text and is read as a number. When missing it is 0, while a missing
    // width or height stays unset.
    EXPECT_EQ(message.attachments[0].byteSize, 2048);
    EXPECT_EQ(message.attachments[0].width, 640);
    EXPECT_EQ(message.attachments[1].byteSize, 0);
    EXPECT_EQ(message.attachments[1].width, std::nullopt);
    EXPECT_EQ(message.attachments[1].height, std::nullopt);
    EXPECT_EQ(message.attachments[1].bytes, std::nullopt);

    const SupportMessage bare = SupportMessage::fromJson(
        object(R"({"id":"m1","authorKind":"SHOP","body":"","createdAt":"2024-03-05"})"));
    EXPECT_TRUE(bare.attachments.isEmpty());

    // One string among the attachments fails the message, where a thread would skip it. Width may
    // be missing but not wrong, so "wide" is refused.
    const struct
    {
        const char *json;
        const char *want;
    } cases[] = {
        {R"({"id":"m1","authorKind":"SHOP","body":"x","createdAt":"2024-03-05",
             "attachments":["a1"]})",
         R"("attachments" is String, want array of objects)"},
        {R"({"id":"m1","authorKind":"SHOP","body":"x","createdAt":"2024-03-05",
             "attachments":[{"id":"a1","url":"u"}]})",
         R"(missing "contentType" (want String))"},
        {R"({"id":"m1","authorKind":"SHOP","body":"x","createdAt":"2024-03-05",
             "attachments":[{"id":"a1","url":"u","contentType":"image/webp","width":"wide"}]})",
         R"("width" is String, want integer)"},
        {R"({"authorKind":"SHOP"})", R"(missing "id" (want String))"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureOf([&] { SupportMessage::fromJson(object(c.json)); }),
                  QString::fromUtf8(c.want));
    }
}

TEST(Support, Topics)
{
    const QList<SupportTopic> howto = topicsForCategory(SupportCategory::howto);
    ASSERT_EQ(howto.size(), 2);
    EXPECT_EQ(QString(howto[0].id), u"howto.setup");
    EXPECT_EQ(QString(howto[1].id), u"howto.general");
    // The categories are listed by hand, so a new one has to be added here to be covered.
    for (const SupportCategory category :
         {SupportCategory::bug, SupportCategory::issue, SupportCategory::howto,
          SupportCategory::feature, SupportCategory::other}) {
        EXPECT_FALSE(topicsForCategory(category).isEmpty());
    }
    // The count and the positions 0, 16 and 19 tie these checks to the table's order, so inserting
    // a topic means updating them. The last part of a key is a camel-case name, not the dotted id.
    EXPECT_EQ(kSupportTopics.size(), 21u);
    EXPECT_EQ(kSupportTopics[0].subjectKey(), u"support.subject.bugSaleNotSaving");
    EXPECT_EQ(kSupportTopics[0].templateKey(), u"support.template.bugSaleNotSaving");
    EXPECT_EQ(kSupportTopics[16].subjectKey(), u"support.subject.issueAccountDelete");
    EXPECT_EQ(kSupportTopics[19].templateKey(), u"support.template.featureRequest");
    // An id has to begin with its category's wire text in lower case and a dot: HOWTO gives
    // howto., as in howto.setup.
    for (const SupportTopic &topic : kSupportTopics) {
        SCOPED_TRACE(QString(topic.id).toStdString());
        EXPECT_TRUE(QString(topic.id).startsWith(wire(topic.category).toLower() + u'.'));
    }
}

TEST(Support, ImageTypes)
{
    // The type must match to the letter. Upper case is not folded and parameters are not cut off,
    // so callers have to pass the bare lower-case type.
    const struct
    {
        const char *type;
        bool want;
    } cases[] = {
        {"image/webp", true},  {"image/jpeg", true},       {"image/png", false},
        {"IMAGE/JPEG", false}, {"image/jpeg; q=1", false}, {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(isSupportImageMime(QString::fromUtf8(c.type)), c.want);
    }
}
