/*
 * Turns the dashboard's figures into rows by testing them one after another, so the sequence of
 * the checks is the order on screen. An absent part and a zero figure both add no row.
 */
#include "features/home/utils/attention.h"

namespace corvanta {

QList<AttentionRow> buildAttention(const AttentionInput &input)
{
    constexpr qsizetype kMostRows = 7;
    QList<AttentionRow> rows;
    if (input.pendingCount > 0)
        rows.append({AttentionKind::unsynced, input.pendingCount, std::nullopt});
    if (input.dayNotClosed)
        rows.append({AttentionKind::closeDay, std::nullopt, std::nullopt});
    // The amount decides, not the head count: 3 customers with amount 0 give no row.
    if (input.dues && input.dues->amount > 0)
        rows.append({AttentionKind::customersDue, input.dues->customers, input.dues->amount});
    if (input.stock && input.stock->out > 0)
        rows.append({AttentionKind::outOfStock, input.stock->out, std::nullopt});
    if (input.stock && input.stock->low > 0)
        rows.append({AttentionKind::lowStock, input.stock->low, std::nullopt});
    if (input.supplierOutstanding && *input.supplierOutstanding > 0)
        rows.append({AttentionKind::supplierDue, std::nullopt, *input.supplierOutstanding});
    return rows.mid(0, kMostRows);
}

} // namespace corvanta
