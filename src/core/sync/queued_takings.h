#pragma once

#include "core/db/outbox_data.h"
#include "domain/instant.h"

#include <QHashFunctions>
#include <QList>

namespace corvanta {

// The figures of sales that wait in the outbox, which the day's totals add to what the backend
// reports.
struct QueuedTakings
{
    int count = 0;
    double total = 0;
    // What the credit customers of these sales still owe.
    double creditDue = 0;

    friend bool operator==(const QueuedTakings &, const QueuedTakings &) = default;
};

size_t qHash(const QueuedTakings &takings, size_t seed = 0);

// Counts the rows made at or after `since`, as given.
QueuedTakings queuedTakingsFrom(const QList<OutboxData> &rows, Instant since);

} // namespace corvanta
