/*
 * Turns support desk calls into backend requests and their answers into records. Each method
 * builds its path and body, waits for the client and reads the answer, letting exceptions pass to
 * the caller; only discarding catches and reports them. The free functions below add a remembered
 * answer to whether attachments are enabled, shared by the whole process, and a discard that
 * nobody waits for.
 */
#include "features/support/data/support_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "core/observability/error_reporter.h"
#include "domain/json_body.h"
#include "domain/json_reader.h"

#include <chrono>
#include <optional>

namespace corvanta {

namespace {

const QString kSupport = QStringLiteral("/support");

// The id is encoded so that it can't break out into further path segments. The tail is added as it
// is and must bring its own slash: id "42" with "/messages" gives "/support/42/messages".
QString ticketPath(const QString &id, const QString &below = {})
{
    return kSupport + QLatin1Char('/') + encodePathSegment(id) + below;
}

JsonArray textArray(const QStringList &texts)
{
    JsonArray array;
    for (const QString &text : texts)
        array.append(text);
    return array;
}

// Without attachments the key is left out altogether instead of being sent as an empty list.
void addAttachmentIds(JsonObject &body, const QStringList &ids)
{
    if (!ids.isEmpty())
        body.insert(QStringLiteral("attachmentIds"), textArray(ids));
}

// Decided once per run, after the first answer.
std::optional<bool> gAttachmentsEnabled;

} // namespace

QCoro::Task<QList<SupportTicket>> SupportApiService::getTickets() const
{
    const QString path = kSupport;
    const ApiResponse answer = co_await _client->get(path);
    QList<SupportTicket> tickets;
    // An answer without data counts as no tickets. Any other answer that isn't a list is an error,
    // so a malformed reply isn't mistaken for an empty desk.
    if (answer.data.isNull() || answer.data.isUndefined())
        co_return tickets;
    if (!answer.data.isArray())
        throw MalformedResponseException(QStringLiteral("support: wanted a list of tickets"));
    for (const JsonValue &entry : answer.data.toArray()) {
        if (entry.isMap())
            tickets.append(SupportTicket::fromJson(entry.toMap()));
    }
    co_return tickets;
}

QCoro::Task<SupportTicketDetail> SupportApiService::getTicket(QString id) const
{
    const QString path = ticketPath(id);
    const ApiResponse answer = co_await _client->get(path);
    co_return SupportTicketDetail::fromJson(objectBody(answer.data, "ticket"));
}

// The parameters are taken by value because the coroutine outlives the call expression; references
// could dangle across the wait. The body is trimmed, but the subject goes out as given.
QCoro::Task<QString> SupportApiService::createTicket(QString topicId, QString subject, QString body,
                                                     QMap<QString, QString> context,
                                                     QStringList attachmentIds) const
{
    // The context is sent even when it is empty, as an object without keys.
    JsonObject contextJson;
    for (auto each = context.cbegin(); each != context.cend(); ++each)
        contextJson.insert(each.key(), each.value());
    JsonObject json{{QStringLiteral("topicId"), topicId},
                    {QStringLiteral("subject"), subject},
                    {QStringLiteral("body"), body.trimmed()},
                    {QStringLiteral("context"), contextJson}};
    addAttachmentIds(json, attachmentIds);
    ApiRequestOptions options{.body = JsonValue(json)};
    const QString path = kSupport;
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    const std::optional<QString> id =
        JsonReader::strOrNull(objectBody(answer.data, "ticket"), "id");
    co_return id.value_or(QString());
}

QCoro::Task<SupportMessage> SupportApiService::addMessage(QString ticketId, QString body,
                                                          QStringList attachmentIds) const
{
    JsonObject json{{QStringLiteral("body"), body.trimmed()}};
    addAttachmentIds(json, attachmentIds);
    ApiRequestOptions options{.body = JsonValue(json)};
    const QString path = ticketPath(ticketId, QStringLiteral("/messages"));
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    co_return SupportMessage::fromJson(objectBody(answer.data, "message"));
}

QCoro::Task<> SupportApiService::closeTicket(QString ticketId) const
{
    const QString path = ticketPath(ticketId, QStringLiteral("/close"));
    // The answer's content is ignored; a failed request shows only as an exception from this wait.
    co_await _client->post(path);
}

QCoro::Task<bool> SupportApiService::attachmentsEnabled() const
{
    const QString path = kSupport + QStringLiteral("/config");
    const ApiResponse answer = co_await _client->get(path);
    const JsonObject config = objectBody(answer.data, "config");
    const JsonValue attachments = config.value(QStringLiteral("attachments"));
    // The type is checked before the value is read, so a missing "attachments" gives false, and so
    // does an "enabled" that is the text "true" or the number 1.
    const bool enabled =
        attachments.isMap() && attachments.toMap().value(QStringLiteral("enabled")).isTrue();
    co_return enabled;
}

QCoro::Task<SupportAttachment> SupportApiService::uploadAttachment(QByteArray bytes,
                                                                   QString contentType) const
{
    using namespace std::chrono_literals;
    ApiRequestOptions options{.rawBody = std::move(bytes),
                              .rawContentType = contentType.toUtf8(),
                              .timeouts = TransferTimeouts{60s, 60s}};
    const QString path = kSupport + QStringLiteral("/attachments");
    const ApiResponse answer = co_await _client->post(path, std::move(options));
    co_return SupportAttachment::fromJson(objectBody(answer.data, "attachment"));
}

QCoro::Task<> SupportApiService::discardAttachments(QStringList ids) const
{
    if (ids.isEmpty())
        co_return;
    // Everything is caught here because discardAttachmentsLater() drops the task, leaving nobody
    // to receive an exception.
    try {
        ApiRequestOptions options{
            .body = JsonValue(JsonObject{{QStringLiteral("ids"), textArray(ids)}})};
        const QString path = kSupport + QStringLiteral("/attachments/discard");
        co_await _client->post(path, std::move(options));
    } catch (...) {
        // The backend clears unsent uploads itself in time; nobody waits for this.
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("supportDiscardAttachments"));
    }
}

// Only a real answer is remembered, and false is remembered just as true is. After a failure the
// result is false but nothing is stored, so the next call asks again. Calls made before the first
// answer arrives each send their own request.
QCoro::Task<bool> supportAttachmentsEnabled(ApiClient &client)
{
    if (gAttachmentsEnabled)
        co_return *gAttachmentsEnabled;
    try {
        // The service is a local of this coroutine, so it lives on through the wait below.
        const SupportApiService api(client);
        const bool enabled = co_await api.attachmentsEnabled();
        gAttachmentsEnabled = enabled;
        co_return enabled;
    } catch (...) {
        ErrorReporter::report(std::current_exception(),
                              QStringLiteral("supportAttachmentsEnabled"));
        co_return false;
    }
}

void forgetSupportAttachmentsConfig()
{
    gAttachmentsEnabled.reset();
}

void discardAttachmentsLater(ApiClient &client, QStringList ids)
{
    // The temporary service is destroyed at the end of this statement, while the request may still
    // be running. That works because a QCoro task starts at once and discardAttachments() reads
    // _client before its first wait; it must not use a member after that wait. The client itself
    // has to outlive the request.
    SupportApiService(client).discardAttachments(std::move(ids));
}

} // namespace corvanta
