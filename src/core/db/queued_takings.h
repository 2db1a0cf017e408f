#pragma once

#include "domain/json.h"

#include <QHashFunctions>
#include <QString>

namespace corvanta {

// The figures of sales that wait in the outbox, which the day's totals add to what the backend
// reports.
struct QueuedTakings
{
    int count = 0;
    double total = 0;
    // What the credit customers of these sales still owe.
    double creditDue = 0;

    // The figures of sums kept in whole cents: exact, and the same whatever order the sales were
    // added in.
    static QueuedTakings fromCents(int count, qint64 totalCents, qint64 creditDueCents)
    {
        return {count, double(totalCents) / 100, double(creditDueCents) / 100};
    }

    friend bool operator==(const QueuedTakings &, const QueuedTakings &) = default;
};

size_t qHash(const QueuedTakings &takings, size_t seed = 0);

// What the credit customer of a sale still owes: its total less the cash handed over, never less
// than 0; nothing for any other sale.
double creditDueOf(const JsonObject &payload, double totalAmount);
// The same of a stored payload; one that does not decode is reported and owes nothing.
double creditDueOf(const QString &payloadJson, double totalAmount);

} // namespace corvanta
