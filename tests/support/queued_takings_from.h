#pragma once

#include "core/db/outbox_data.h"
#include "core/db/queued_takings.h"
#include "domain/instant.h"

#include <QList>

#include <cmath>

namespace corvanta {

// The figures of the rows made at or after `since`, each row's credit due worked out from its
// payload and every amount counted in whole cents: what the outbox's own figures must equal to the
// last bit.
inline QueuedTakings queuedTakingsFrom(const QList<OutboxData> &rows, Instant since)
{
    const auto cents = [](double amount) { return qint64(std::round(amount * 100)); };
    int count = 0;
    qint64 totalCents = 0;
    qint64 creditDueCents = 0;
    for (const OutboxData &row : rows) {
        if (row.createdAt < since)
            continue;
        count += 1;
        totalCents += cents(row.totalAmount);
        creditDueCents += cents(creditDueOf(row.payloadJson, row.totalAmount));
    }
    return QueuedTakings::fromCents(count, totalCents, creditDueCents);
}

} // namespace corvanta
