#pragma once

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTimeZone>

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
    using Now = std::function<QDateTime()>;
    // Told of a sale just voided, in the ledger's form: its lines go back in stock, its cash out
    // of the drawer.
    using VoidHook = std::function<void(const QJsonObject &sale)>;

    // Period bounds and "today" are read on the clock of `zone`, the shop's; a seeded ledger
    // starts with a few sales in each demo store. `now` stamps new sales (the machine's clock
    // when empty).
    explicit DemoSalesLedger(const QTimeZone &zone, bool seeded = true, Now now = {});

    void install(FakeBackend &backend) const;
    void onVoid(VoidHook hook) const;
    // A sale the till sent (its outbox payload), under the receipt number and id it was given.
    void recordSale(const QString &storeId, const QJsonObject &payload,
                    const QString &receiptNumber, const QString &id) const;
    // The store's sales, newest first, as the backend answers them (lines with their cost).
    QList<QJsonObject> sales(const QString &storeId) const;

private:
    std::shared_ptr<SalesLedgerState> _state;
};

} // namespace corvanta::fake
