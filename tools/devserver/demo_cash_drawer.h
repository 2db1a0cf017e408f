#pragma once

#include <QDate>
#include <QJsonObject>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace corvanta::fake {

// The ways cash goes in and out of a store's drawer.
enum class CashFlow { sales, onCredit, collections, expenses, purchases };

// The cash of one store's shop day, by flow, in whole cents.
class CashTally
{
public:
    void add(CashFlow flow, double amount);
    qint64 cents(CashFlow flow) const { return _cents.at(std::size_t(flow)); }

private:
    std::array<qint64, 5> _cents{};
};

// How a book tells the drawer of the cash its records moved on one store's shop day: it adds the
// cash of those records to the tally. Called on the server's threads, while no lock of the drawer
// is held.
using CashSource = std::function<void(const QString &storeId, QDate day, CashTally &tally)>;

struct CashDrawerState;

// The cash drawers of the demo shop's stores, as its day close counts them: worked out at each
// request from the books (sales, customers' payments, expenses, purchase payments), so that the
// day close counts the very records that the sales, expenses and reports screens list for that
// shop day. Shared by copies.
class DemoCashDrawer
{
public:
    DemoCashDrawer();

    void addSource(CashSource source) const;

    // The store's movements of the day under the keys of the day close's breakdown.
    QJsonObject breakdown(const QString &storeId, QDate day) const;
    // The opening float, the three inflows and the two outflows of the day, to the cent.
    double expectedCash(const QString &storeId, QDate day, double openingFloat) const;

private:
    CashTally tally(const QString &storeId, QDate day) const;

    std::shared_ptr<CashDrawerState> _state;
};

} // namespace corvanta::fake
