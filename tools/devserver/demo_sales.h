#pragma once

#include "demo_cash_drawer.h"
#include "demo_clock.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct SalesLedgerState;

// The demo shop's recorded sales, shared by every screen that looks back at them: the sales
// history (pages, one sale, voiding) and the activity feed (sales, the stock movements they made,
// credit entries, discount and void events, today's figures). It starts with a few sales per
// store and grows with every sale the till sends; reports and the dashboard read the same sales
// through `sales`.
class DemoSalesLedger
{
public:
    // Told of a sale just voided, in the ledger's form: its lines go back in stock.
    using VoidHook = std::function<void(const QJsonObject &sale)>;

    // Sales are stamped, and "today" is read, on `clock`; a seeded ledger starts with a few sales
    // in each demo store, made in the hours and days before.
    explicit DemoSalesLedger(DemoClock clock = DemoClock(), bool seeded = true);

    void install(FakeBackend &backend) const;
    void onVoid(VoidHook hook) const;
    // A sale the till sent (its outbox payload), under the receipt number and id it was given.
    void recordSale(const QString &storeId, const QJsonObject &payload,
                    const QString &receiptNumber, const QString &id) const;
    // The store's sales, newest first, as the backend answers them (lines with their cost).
    QList<QJsonObject> sales(const QString &storeId) const;
    // The drawer's cash of the sales: a cash sale brings its total, a credit sale the cash paid
    // at once, a voided sale nothing.
    CashSource cash() const;

private:
    std::shared_ptr<SalesLedgerState> _state;
};

} // namespace corvanta::fake
