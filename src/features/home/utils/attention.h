#pragma once

#include <QList>

#include <optional>

namespace corvanta {

// What may need the user's attention, in the order the dashboard lists it.
enum class AttentionKind { unsynced, closeDay, customersDue, outOfStock, lowStock, supplierDue };

struct AttentionRow
{
    AttentionKind kind = AttentionKind::unsynced;
    std::optional<qint64> count{};
    std::optional<double> amount{};

    friend bool operator==(const AttentionRow &, const AttentionRow &) = default;
};

// The dashboard's figures that the rows are made of; a part the user's role does not see is none.
struct AttentionInput
{
    struct Dues
    {
        qint64 customers = 0;
        double amount = 0;
    };
    struct Stock
    {
        qint64 low = 0;
        qint64 out = 0;
    };

    int pendingCount = 0;
    bool dayNotClosed = false;
    std::optional<Dues> dues{};
    std::optional<Stock> stock{};
    std::optional<double> supplierOutstanding{};
};

// The rows in their fixed order, each only when there is something to see.
QList<AttentionRow> buildAttention(const AttentionInput &input);

} // namespace corvanta
