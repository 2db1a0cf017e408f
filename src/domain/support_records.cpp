/*
 * Turns support tickets, their threads and their attachments from backend JSON into records, and
 * maps statuses and categories to wire texts and translation keys. A detail reads its messages,
 * and each message its attachments, so a failure deep in the thread passes up through the callers.
 * The wire texts serve twice: they are matched when a status is read, and they end the label keys.
 * Topics come from the fixed table in the header, and their ids are turned into camel case to form
 * the subject and template keys.
 */
#include "domain/support_records.h"

#include "domain/json_reader.h"
#include "domain/read_each.h"

namespace corvanta {

namespace {

// The statuses that ticketStatusFromWire can find. A new status needs an entry here as well as a
// case in wire; without the entry its text reads as open.
constexpr std::array kStatuses = {TicketStatus::open, TicketStatus::inProgress,
                                  TicketStatus::waitingOnCustomer, TicketStatus::resolved,
                                  TicketStatus::closed};

// "bug.sale-not-saving" gives "bugSaleNotSaving".
QString camelCase(QLatin1String id)
{
    QString camel;
    // Set by a separator and used up by the next other character, so the first letter stays as it
    // is and several separators in a row act as one. "bug.slow-or-crash" gives "bugSlowOrCrash".
    bool capitalize = false;
    for (const QChar c : QString(id)) {
        if (c == u'.' || c == u'-') {
            capitalize = true;
            continue;
        }
        camel.append(capitalize ? c.toUpper() : c);
        capitalize = false;
    }
    return camel;
}

} // namespace

QString wire(TicketStatus status)
{
    switch (status) {
    case TicketStatus::open:
        return QStringLiteral("OPEN");
    case TicketStatus::inProgress:
        return QStringLiteral("IN_PROGRESS");
    case TicketStatus::waitingOnCustomer:
        return QStringLiteral("WAITING_ON_CUSTOMER");
    case TicketStatus::resolved:
        return QStringLiteral("RESOLVED");
    case TicketStatus::closed:
        return QStringLiteral("CLOSED");
    }
    // Reached only by a value that is none of the enumerators; it agrees with the fallback of
    // ticketStatusFromWire.
    return QStringLiteral("OPEN");
}

TicketStatus ticketStatusFromWire(QStringView text)
{
    // Compares against wire itself, so the two directions cannot drift apart. "RESOLVED" matches
    // the fourth entry; "resolved" matches none and falls through to open.
    for (const TicketStatus status : kStatuses) {
        if (wire(status) == text)
            return status;
    }
    return TicketStatus::open;
}

QString labelKey(TicketStatus status)
{
    // The translation key ends in the wire text in capitals, as in "support.status.IN_PROGRESS",
    // so changing a wire text also changes which translation is looked up.
    return QStringLiteral("support.status.") + wire(status);
}

QString wire(SupportCategory category)
{
    switch (category) {
    case SupportCategory::bug:
        return QStringLiteral("BUG");
    case SupportCategory::issue:
        return QStringLiteral("ISSUE");
    case SupportCategory::howto:
        return QStringLiteral("HOWTO");
    case SupportCategory::feature:
        return QStringLiteral("FEATURE");
    case SupportCategory::other:
        return QStringLiteral("OTHER");
    }
    return QStringLiteral("OTHER");
}

QString labelKey(SupportCategory category)
{
    return QStringLiteral("support.category.") + wire(category);
}

SupportAttachment SupportAttachment::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    SupportAttachment attachment;
    attachment.id = str(json, "id");
    attachment.url = str(json, "url");
    attachment.contentType = str(json, "contentType");
    attachment.byteSize = integer(json, "byteSize", 0);
    attachment.width = integerOrNull(json, "width");
    attachment.height = integerOrNull(json, "height");
    return attachment;
}

SupportMessage SupportMessage::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    // Called for its check alone: the value is dropped, but an id that the reader rejects still
    // fails the message.
    str(json, "id");
    SupportMessage message;
    message.authorKind = str(json, "authorKind");
    message.body = str(json, "body");
    message.createdAt = date(json, "createdAt");
    message.attachments = readEach<SupportAttachment>(objects(json, "attachments"));
    return message;
}

SupportTicket SupportTicket::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    SupportTicket ticket;
    ticket.id = str(json, "id");
    // This read and the other bare ones below keep no value; they only let the reader reject a
    // ticket whose fields it cannot accept.
    str(json, "topicId");
    str(json, "category");
    ticket.subject = str(json, "subject");
    ticket.status = ticketStatusFromWire(str(json, "status"));
    ticket.messageCount = integer(json, "messageCount", 0);
    ticket.hasUnreadReply = flag(json, "hasUnreadReply", false);
    strOrNull(json, "storeName");
    date(json, "lastMessageAt");
    date(json, "createdAt");
    return ticket;
}

SupportTicketDetail SupportTicketDetail::fromJson(const JsonObject &json)
{
    using namespace JsonReader;
    str(json, "id");
    str(json, "topicId");
    str(json, "category");
    SupportTicketDetail detail;
    detail.subject = str(json, "subject");
    detail.status = ticketStatusFromWire(str(json, "status"));
    detail.createdAt = date(json, "createdAt");
    // Looked up by hand, unlike the attachments of a message, because a wrong kind of thread or
    // entry is tolerated here.
    const JsonValue thread = json.value(QLatin1String("messages"));
    if (thread.isArray()) {
        for (const JsonValue &entry : thread.toArray()) {
            if (entry.isMap())
                detail.messages.append(SupportMessage::fromJson(entry.toMap()));
        }
    }
    return detail;
}

QString SupportTopic::subjectKey() const
{
    // For the topic "issue.stock-wrong" the key is "support.subject.issueStockWrong". Renaming an
    // id therefore moves both of the topic's translation keys.
    return QStringLiteral("support.subject.") + camelCase(id);
}

QString SupportTopic::templateKey() const
{
    return QStringLiteral("support.template.") + camelCase(id);
}

QList<SupportTopic> topicsForCategory(SupportCategory category)
{
    QList<SupportTopic> topics;
    for (const SupportTopic &topic : kSupportTopics) {
        if (topic.category == category)
            topics.append(topic);
    }
    return topics;
}

bool isSupportImageMime(QStringView contentType)
{
    // No case folding or trimming takes place: "IMAGE/JPEG" and "image/jpg" are both refused.
    return contentType == u"image/webp" || contentType == u"image/jpeg";
}

} // namespace corvanta
