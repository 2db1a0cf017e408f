#pragma once

#include "demo_cash_drawer.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct ExpenseBook;

// The demo shop's expense book: categories with colours (archived ones kept), expenses with the
// paged, filtered list and its totals, and writes. A new expense is taken once per offline sync id,
// so the outbox may send it again after a lost answer.
class DemoExpenses
{
public:
    // The demo categories and expenses belong to the store with this id; the expenses are dated
    // back from `shopNow` (the shop's wall clock; the present when not valid).
    explicit DemoExpenses(const QString &storeId = QStringLiteral("store-main"),
                          const QDateTime &shopNow = {});
    ~DemoExpenses();

    void install(FakeBackend &backend) const;
    // The cash that expenses take out of the drawer, and give back when changed or deleted, is
    // told to `note`.
    void onCash(CashNote note) const;

private:
    std::shared_ptr<ExpenseBook> _book;
};

} // namespace corvanta::fake
