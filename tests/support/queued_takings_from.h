#pragma once

#include "core/db/outbox_data.h"
#include "core/sync/queued_takings.h"
#include "domain/instant.h"

#include <QList>

namespace corvanta {

// The figures of the rows made at or after `since`, in the order given, each row's credit due
// worked out from its payload: what the outbox's own figures must equal to the last bit.
inline QueuedTakings queuedTakingsFrom(const QList<OutboxData> &rows, Instant since)
{
    QueuedTakings takings;
    for (const OutboxData &row : rows) {
        if (row.createdAt >= since)
            takings.add(row.totalAmount, creditDueOf(row.payloadJson, row.totalAmount));
    }
    return takings;
}

} // namespace corvanta
