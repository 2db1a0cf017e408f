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

    // Counts one more sale. Every way of reading the figures adds the rows in the outbox's order,
    // oldest first, so that the sums come out the same to the last bit.
    void add(double saleTotal, double saleCreditDue)
    {
        count += 1;
        total += saleTotal;
        creditDue += saleCreditDue;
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
