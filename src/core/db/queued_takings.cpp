/*
 * Works out from a sale's payload how much of its total is still owed on credit, and hashes the
 * summed figures. The overload for stored text parses it and hands the map to the other, so both
 * apply the same conditions.
 */
#include "core/db/queued_takings.h"

#include "core/observability/error_reporter.h"

namespace corvanta {

double creditDueOf(const JsonObject &payload, double totalAmount)
{
    if (payload.value(QStringLiteral("paymentMethod")) != JsonValue(QStringLiteral("CREDIT")))
        return 0;
    const JsonValue customerId = payload.value(QStringLiteral("customerId"));
    if (!customerId.isString() || customerId.toString().isEmpty())
        return 0;
    double cashReceived = 0;
    const JsonValue details = payload.value(QStringLiteral("paymentDetails"));
    if (details.isMap()) {
        const JsonValue cash = details.toMap().value(QStringLiteral("cashReceived"));
        if (cash.isInteger() || cash.isDouble())
            cashReceived = cash.toDouble();
    }
    const double due = totalAmount - cashReceived;
    // With a total of 100 and 30 in cash, 70 is due; with 120 in cash the difference is -20 and 0
    // is given.
    return due > 0 ? due : 0;
}

double creditDueOf(const QString &payloadJson, double totalAmount)
{
    JsonValue decoded;
    try {
        decoded = parseJson(payloadJson.toUtf8());
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("creditDueOf"));
        return 0;
    }
    return decoded.isMap() ? creditDueOf(decoded.toMap(), totalAmount) : 0;
}

size_t qHash(const QueuedTakings &takings, size_t seed)
{
    return qHashMulti(seed, takings.count, takings.total, takings.creditDue);
}

} // namespace corvanta
