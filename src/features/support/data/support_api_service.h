#pragma once

#include "domain/support_records.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <QCoroTask>

namespace corvanta {

class ApiClient;

// The support desk's backend requests. Ticket ids travel as one encoded path segment. Failures
// reach the caller (ApiException from the client, MalformedResponseException for a bad answer),
// except for discarding uploads, which never fails.
class SupportApiService
{
public:
    explicit SupportApiService(ApiClient &client)
        : _client(&client)
    {}

    // In the order the backend sends them; entries that are not objects are passed over.
    QCoro::Task<QList<SupportTicket>> getTickets() const;
    QCoro::Task<SupportTicketDetail> getTicket(QString id) const;
    // The new ticket's id; empty when the answer names none, which the caller counts as a failure.
    QCoro::Task<QString> createTicket(QString topicId, QString subject, QString body,
                                      QMap<QString, QString> context,
                                      QStringList attachmentIds) const;
    QCoro::Task<SupportMessage> addMessage(QString ticketId, QString body,
                                           QStringList attachmentIds) const;
    QCoro::Task<> closeTicket(QString ticketId) const;
    // True only when the backend's "attachments.enabled" is the boolean true.
    QCoro::Task<bool> attachmentsEnabled() const;
    // The bytes go as they are, with their own content type and a minute each way to travel.
    QCoro::Task<SupportAttachment> uploadAttachment(QByteArray bytes, QString contentType) const;
    // Uploads that will never be sent; nothing is asked for an empty list. Never fails.
    QCoro::Task<> discardAttachments(QStringList ids) const;

private:
    ApiClient *_client;
};

// Whether photos may be attached, asked of the backend until it has answered once in this run;
// false while it cannot be asked.
QCoro::Task<bool> supportAttachmentsEnabled(ApiClient &client);

// Tests: the next call asks the backend again.
void forgetSupportAttachmentsConfig();

// Discards uploads without waiting for it; used where a screen or sheet closes.
void discardAttachmentsLater(ApiClient &client, QStringList ids);

} // namespace corvanta
