#pragma once

#include "domain/stock_purchase.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QString>

namespace corvanta {

// A purchase line that can take part of a payment.
struct AllocationRow
{
    QString purchaseItemId;
    QString productName;
    // What the line owed when the payment began; it does not change meanwhile.
    double due = 0;
    QString text;

    // The typed amount to the cent; 0 for nothing, nonsense or a negative number.
    double amount() const;
    bool exceedsDue() const { return amount() > due + 0.005; }
    bool isSettled() const { return due <= 0.005; }
};

// A payment spread over the lines of one purchase. Every amount is taken to the cent, and what
// the payment pays is the sum of exactly those amounts, so the lines and the total always agree.
class PaymentAllocationProvider : public QObject
{
    Q_OBJECT

public:
    PaymentAllocationProvider(const QList<StockPurchaseItem> &items, double headerDue,
                              QObject *parent = nullptr);

    const QList<AllocationRow> &rows() const { return _rows; }
    double headerDue() const { return _headerDue; }
    // More than one line still owes money.
    bool canPickProducts() const;
    double allocatedTotal() const;
    bool exceedsHeaderDue() const { return allocatedTotal() > _headerDue + 0.005; }
    bool hasRowError() const;
    // Something to pay, no line over its due, and the total within the purchase's due.
    bool isValid() const { return allocatedTotal() > 0 && !hasRowError() && !exceedsHeaderDue(); }
    QList<PaymentAllocation> toPayload() const;

    void setText(const QString &purchaseItemId, const QString &text);
    // Books the whole of what the line owes.
    void fillRow(const QString &purchaseItemId);

Q_SIGNALS:
    void changed();

private:
    QList<AllocationRow> _rows;
    double _headerDue;
};

} // namespace corvanta
