#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QByteArray>
#include <QLatin1String>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace corvanta {

enum class TicketStatus { open, inProgress, waitingOnCustomer, resolved, closed };

// "OPEN", "IN_PROGRESS", "WAITING_ON_CUSTOMER", "RESOLVED", "CLOSED".
QString wire(TicketStatus status);
// The status whose wire text equals the text exactly; any other text reads as open.
TicketStatus ticketStatusFromWire(QStringView text);
// "support.status." and the wire text.
QString labelKey(TicketStatus status);

enum class SupportCategory { bug, issue, howto, feature, other };

// The name in capitals: "BUG", "ISSUE", "HOWTO", "FEATURE", "OTHER".
QString wire(SupportCategory category);
// "support.category." and the wire text.
QString labelKey(SupportCategory category);

// One photo attached to a message.
struct SupportAttachment
{
    QString id;
    // Where the image is loaded from.
    QString url;
    QString contentType;
    qint64 byteSize = 0;
    std::optional<qint64> width;
    std::optional<qint64> height;
    // The photo itself while a message is being written; never read from JSON.
    std::optional<QByteArray> bytes;

    static SupportAttachment fromJson(const JsonObject &json);
    friend bool operator==(const SupportAttachment &, const SupportAttachment &) = default;
};

// One message of a ticket's thread.
struct SupportMessage
{
    // "SUPPORT" for the support team; anything else is the shop.
    QString authorKind;
    QString body;
    Instant createdAt;
    QList<SupportAttachment> attachments;

    static SupportMessage fromJson(const JsonObject &json);
    friend bool operator==(const SupportMessage &, const SupportMessage &) = default;
};

// A ticket as the list shows it.
struct SupportTicket
{
    QString id;
    QString subject;
    TicketStatus status = TicketStatus::open;
    qint64 messageCount = 0;
    bool hasUnreadReply = false;

    static SupportTicket fromJson(const JsonObject &json);
};

// A ticket with its thread, oldest message first.
struct SupportTicketDetail
{
    QString subject;
    TicketStatus status = TicketStatus::open;
    Instant createdAt;
    QList<SupportMessage> messages;

    // Thread entries that are not objects are passed over, and a thread that is not a list is
    // empty; a broken message object still fails the detail.
    static SupportTicketDetail fromJson(const JsonObject &json);
};

// A subject from which a new ticket starts.
struct SupportTopic
{
    // The category's name, a point and the topic's name in lower case with hyphens.
    QLatin1String id;
    SupportCategory category;

    // "support.subject." and the id in camel case (bug.sale-not-saving: bugSaleNotSaving).
    QString subjectKey() const;
    // "support.template." and the id in camel case: the text put into the new ticket.
    QString templateKey() const;
};

// The order in which topics are offered.
inline constexpr std::array kSupportTopics = {
    SupportTopic{QLatin1String("bug.sale-not-saving"), SupportCategory::bug},
    SupportTopic{QLatin1String("bug.printer"), SupportCategory::bug},
    SupportTopic{QLatin1String("bug.scanner"), SupportCategory::bug},
    SupportTopic{QLatin1String("bug.sync"), SupportCategory::bug},
    SupportTopic{QLatin1String("bug.slow-or-crash"), SupportCategory::bug},
    SupportTopic{QLatin1String("bug.receipt-text"), SupportCategory::bug},
    SupportTopic{QLatin1String("issue.login"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.stock-wrong"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.report-numbers"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.staff-access"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.customer-due"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.tax"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.shop-country"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.shop-name"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.owner-transfer"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.store-remove"), SupportCategory::issue},
    SupportTopic{QLatin1String("issue.account-delete"), SupportCategory::issue},
    SupportTopic{QLatin1String("howto.setup"), SupportCategory::howto},
    SupportTopic{QLatin1String("howto.general"), SupportCategory::howto},
    SupportTopic{QLatin1String("feature.request"), SupportCategory::feature},
    SupportTopic{QLatin1String("other.general"), SupportCategory::other},
};

// The category's topics in table order.
QList<SupportTopic> topicsForCategory(SupportCategory category);

// Only "image/webp" and "image/jpeg", exactly as written.
bool isSupportImageMime(QStringView contentType);

} // namespace corvanta
