#pragma once

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>

namespace corvanta::fake {

// The ways cash goes in and out of a store's drawer.
enum class CashFlow { sales, onCredit, collections, expenses, purchases };

// One record's cash. The id keeps records apart across the books: a record that is changed or
// taken back is noted again under its id, and an amount of 0 takes its cash out of the drawer.
struct CashMovement
{
    QString id;
    QString storeId;
    CashFlow flow = CashFlow::sales;
    double amount = 0;
    // The shop day it belongs to; today's when not valid.
    QDate day;
};

// How a book tells the drawer of the cash its records move.
using CashNote = std::function<void(const CashMovement &movement)>;

struct CashDrawerState;

// The cash drawers of the demo shop's stores, as its day close counts them: what the server was
// sent while it ran (the demo's seeded history was never in a drawer), by shop day. Shared by
// copies; every member may be called from any of the server's threads.
class DemoCashDrawer
{
public:
    using Now = std::function<QDateTime()>;

    // Days are read on the clock of `zone`, the shop's; `now` is the machine's clock when empty.
    explicit DemoCashDrawer(const QTimeZone &zone, Now now = {});

    void note(const CashMovement &movement) const;
    CashNote noter() const;
    // A sale in the ledger's form: a cash sale brings its total, a credit sale the cash paid at
    // once, a voided sale nothing.
    void noteSale(const QJsonObject &sale) const;

    QDate today() const;
    // The store's movements of the day under the keys of the day close's breakdown.
    QJsonObject breakdown(const QString &storeId, QDate day) const;
    // The opening float, the three inflows and the two outflows of the day, to the cent.
    double expectedCash(const QString &storeId, QDate day, double openingFloat) const;

private:
    std::shared_ptr<CashDrawerState> _state;
};

} // namespace corvanta::fake
