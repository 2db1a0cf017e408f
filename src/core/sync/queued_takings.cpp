/*
 * Adds up count, total and outstanding credit of the outbox rows created since a given moment.
 * Credit is worked out from each row's JSON payload; a row whose payload cannot be parsed still
 * counts in the other two figures.
 */
#include "core/sync/queued_takings.h"

#include "core/observability/error_reporter.h"

namespace corvanta {

namespace {

// A credit sale for a customer owes its total less the cash handed over, never less than 0.
double creditDueOf(const OutboxData &row)
{
    JsonValue decoded;
    try {
        decoded = parseJson(row.payloadJson.toUtf8());
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("queuedTakingsFrom"));
        return 0;
    }
    const JsonObject payload = decoded.toMap();
    if (!decoded.isMap() ||
        payload.value(QStringLiteral("paymentMethod")) != JsonValue(QStringLiteral("CREDIT")))
        return 0;
    const JsonValue customerId = payload.value(QStringLiteral("customerId"));
    if (!customerId.isString() || customerId.toString().isEmpty())
        return 0;
    double cashReceived = 0;
    const JsonValue details = payload.value(QStringLiteral("paymentDetails"));
    if (details.isMap()) {
        // Cash that is missing or not a number counts as 0, which leaves the whole total owed.
        const JsonValue cash = details.toMap().value(QStringLiteral("cashReceived"));
        if (cash.isInteger() || cash.isDouble())
            cashReceived = cash.toDouble();
    }
    const double due = row.totalAmount - cashReceived;
    // A total of 500 with 200 in cash owes 300; with 600 in cash it owes 0, not -100.
    return due > 0 ? due : 0;
}

} // namespace

size_t qHash(const QueuedTakings &takings, size_t seed)
{
    // Hashes the same three fields that equality compares, so equal takings hash alike.
    return qHashMulti(seed, takings.count, takings.total, takings.creditDue);
}

QueuedTakings queuedTakingsFrom(const QList<OutboxData> &rows, Instant since)
{
    QueuedTakings takings;
    for (const OutboxData &row : rows) {
        // A row created exactly at the given moment is included.
        if (row.createdAt < since)
            continue;
        takings.count += 1;
        takings.total += row.totalAmount;
        takings.creditDue += creditDueOf(row);
    }
    return takings;
}

} // namespace corvanta
