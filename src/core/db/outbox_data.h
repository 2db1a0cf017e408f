#pragma once

#include "core/db/row_fields.h"
#include "core/db/sql_assignments.h"
#include "domain/instant.h"
#include "domain/json.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

namespace OutboxStatus {
inline constexpr QLatin1String pending{"pending"};
inline constexpr QLatin1String synced{"synced"};
inline constexpr QLatin1String failed{"failed"};
} // namespace OutboxStatus

// One row of the outbox: a write (sale, stock purchase, expense) on its way to the backend.
struct OutboxData : RowRecord<OutboxData>
{
    static constexpr const char *kRecordName = "OutboxData";

    qint64 id = 0;
    QString kind;
    QString endpoint;
    QString offlineSyncId;
    QString storeId;
    QString payloadJson;
    double totalAmount = 0;
    // What the credit customer of a sale still owes, worked out from the payload when the row was
    // written: the day's figures sum it without decoding every payload.
    double creditDue = 0;
    Instant createdAt;
    QString status;
    int retryCount = 0;
    std::optional<Instant> lastAttemptAt;
    std::optional<QString> receiptNumber;
    std::optional<QString> conflictsJson;
    // The user who queued the row, under whose identity alone it is sent; none for a row queued
    // before rows recorded their user, until a session adopts it.
    std::optional<QString> ownerUserId;

    // The payload as an object; throws when the stored text is not a JSON object.
    JsonObject payload() const;
    // The backend's conflict notes; empty for NULL or anything that is not an array.
    QStringList conflicts() const;
    // "T" and the row id: the receipt number shown until the backend gives its own.
    QString provisionalReceipt() const;

    // Also visits the companion, whose fields have the same names.
    template <typename Fields, typename Visitor>
    static void visitColumns(Fields &fields, Visitor &&visit)
    {
        visit("id", fields.id);
        visit("kind", fields.kind);
        visit("endpoint", fields.endpoint);
        visit("offlineSyncId", fields.offlineSyncId);
        visit("storeId", fields.storeId);
        visit("payloadJson", fields.payloadJson);
        visit("totalAmount", fields.totalAmount);
        visit("creditDue", fields.creditDue);
        visit("createdAt", fields.createdAt);
        visit("status", fields.status);
        visit("retryCount", fields.retryCount);
        visit("lastAttemptAt", fields.lastAttemptAt);
        visit("receiptNumber", fields.receiptNumber);
        visit("conflictsJson", fields.conflictsJson);
        visit("ownerUserId", fields.ownerUserId);
    }

    friend bool operator==(const OutboxData &, const OutboxData &) = default;
};

using OutboxRow = OutboxData;

// The first rows of a list of the outbox, and how many rows the whole list has.
struct OutboxPage
{
    QList<OutboxData> rows;
    int total = 0;

    friend bool operator==(const OutboxPage &, const OutboxPage &) = default;
};

// Where a reading of the waiting rows stopped: the last row it gave, in the order of the outbox.
struct OutboxPlace
{
    Instant createdAt;
    qint64 id = 0;
};

// The backend's answer for a row it applied.
struct OutboxReceipt
{
    qint64 id = 0;
    std::optional<QStringList> conflicts;
    std::optional<QString> receiptNumber;
};

// The columns of an outbox insert or partial update; only the given ones are written.
struct OutboxCompanion
{
    CompanionValue<qint64> id;
    CompanionValue<QString> kind;
    CompanionValue<QString> endpoint;
    CompanionValue<QString> offlineSyncId;
    CompanionValue<QString> storeId;
    CompanionValue<QString> payloadJson;
    CompanionValue<double> totalAmount;
    CompanionValue<double> creditDue;
    CompanionValue<Instant> createdAt;
    CompanionValue<QString> status;
    CompanionValue<int> retryCount;
    CompanionValue<std::optional<Instant>> lastAttemptAt;
    CompanionValue<std::optional<QString>> receiptNumber;
    CompanionValue<std::optional<QString>> conflictsJson;
    CompanionValue<std::optional<QString>> ownerUserId;

    SqlAssignments assignments() const { return SqlAssignments::of<OutboxData>(*this); }
};

} // namespace corvanta
