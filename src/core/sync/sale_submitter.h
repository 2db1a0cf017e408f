#pragma once

#include "domain/json.h"

#include <QFuture>
#include <QString>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corvanta {

class AppDatabase;
class Clock;
class SyncEngine;
template <typename T>
class DbWatch;

// What the till gets back for a sale.
struct SaleSubmitResult
{
    // The backend's receipt number once it gave one, else "T" and the outbox row id.
    QString receiptNumber;
    // True while the backend does not have the sale.
    bool pending = true;
    qint64 outboxId = 0;
    // From `submit` only: true when the first sending left the sale on the backend.
    std::optional<QFuture<bool>> delivered;

    friend bool operator==(const SaleSubmitResult &a, const SaleSubmitResult &b)
    {
        return a.receiptNumber == b.receiptNumber && a.pending == b.pending &&
               a.outboxId == b.outboxId && a.delivered.has_value() == b.delivered.has_value();
    }
};

// What a stock purchase's or an expense's caller gets back.
struct WriteSubmitResult
{
    // True when the backend does not have the write after the first sending.
    bool queued = true;
};

// The one road for writes that must not be lost: sales, stock purchases and expenses are written
// to the outbox with a fresh sync id, their stock change is published, and the sync engine is
// asked to send them at once. The backend applies a write once per sync id, so sending it again
// after a lost answer is safe.
class SaleSubmitter
{
public:
    using UuidGenerator = std::function<QString()>;

    // The generator makes version 4 UUIDs in their usual text form.
    SaleSubmitter(AppDatabase &database, SyncEngine &engine, const Clock &clock,
                  UuidGenerator uuid = newUuidV4);

    // Completes once the row is written, owned by the engine's session user; sending goes on in
    // the background. Throws when the row cannot be written, std::invalid_argument for an empty
    // store id and std::logic_error while nobody is signed in; nothing is queued then.
    QCoro::Task<SaleSubmitResult> submit(JsonObject payload, QString storeId, double total);
    // Complete after the first sending attempt.
    QCoro::Task<WriteSubmitResult> submitPurchase(JsonObject payload, QString storeId,
                                                  double total);
    QCoro::Task<WriteSubmitResult> submitExpense(JsonObject payload, QString storeId, double total);

    // The state of a queued sale after every change of the outbox.
    DbWatch<SaleSubmitResult> *watch(qint64 outboxId, QObject *parent);

    static QString newUuidV4();

private:
    QCoro::Task<qint64> queue(QString endpoint, QString kind, JsonObject payload, QString storeId,
                              double total);
    QCoro::Task<WriteSubmitResult> submitWrite(QString endpoint, QString kind, JsonObject payload,
                                               QString storeId, double total);

    AppDatabase &_database;
    SyncEngine &_engine;
    const Clock &_clock;
    UuidGenerator _uuid;
};

} // namespace corvanta
