/*
 * Turns the texts typed against the lines of one purchase into the parts of a payment. The
 * constructor copies each item's due into a row with an empty text. setText() and fillRow() change
 * nothing but texts, and the total, the checks and the payload are worked out from them afresh on
 * each call. toPayload() checks no limits itself, so isValid() has to be asked first.
 */
#include "features/purchases/providers/payment_allocation_provider.h"

#include "core/shop/money.h"
#include "features/purchases/utils/purchase_amounts.h"

namespace corvanta {

double AllocationRow::amount() const
{
    const double value = toMoney(parseDecimal(text));
    return value > 0 ? value : 0.0;
}

PaymentAllocationProvider::PaymentAllocationProvider(const QList<StockPurchaseItem> &items,
                                                     double headerDue, QObject *parent)
    : QObject(parent)
    , _headerDue(headerDue)
{
    for (const StockPurchaseItem &item : items)
        _rows.append({item.id, item.productName, item.due(), {}});
}

bool PaymentAllocationProvider::canPickProducts() const
{
    return std::count_if(_rows.begin(), _rows.end(),
                         [](const AllocationRow &row) { return !row.isSettled(); }) > 1;
}

double PaymentAllocationProvider::allocatedTotal() const
{
    double sum = 0;
    for (const AllocationRow &row : _rows)
        sum += row.amount();
    // Cents have no exact binary form: 0.1 + 0.2 leaves a tail, which would otherwise reach the
    // comparison with the header due.
    return toMoney(sum);
}

bool PaymentAllocationProvider::hasRowError() const
{
    return std::any_of(_rows.begin(), _rows.end(),
                       [](const AllocationRow &row) { return row.exceedsDue(); });
}

QList<PaymentAllocation> PaymentAllocationProvider::toPayload() const
{
    QList<PaymentAllocation> allocations;
    for (const AllocationRow &row : _rows) {
        if (row.amount() > 0)
            allocations.append({row.purchaseItemId, row.amount()});
    }
    return allocations;
}

void PaymentAllocationProvider::setText(const QString &purchaseItemId, const QString &text)
{
    for (AllocationRow &row : _rows) {
        if (row.purchaseItemId == purchaseItemId && row.text != text) {
            row.text = text;
            Q_EMIT changed();
        }
    }
}

void PaymentAllocationProvider::fillRow(const QString &purchaseItemId)
{
    for (const AllocationRow &row : _rows) {
        // A due of 12.5 is written as 12.50; going through setText() means an unchanged text emits
        // nothing.
        if (row.purchaseItemId == purchaseItemId)
            setText(purchaseItemId, QString::number(row.due, 'f', 2));
    }
}

} // namespace corvanta
