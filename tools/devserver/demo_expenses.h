#pragma once

#include "demo_cash_drawer.h"
#include "demo_clock.h"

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
    // back from the present of `clock`, which also dates new expenses that name no date.
    explicit DemoExpenses(const QString &storeId = QStringLiteral("store-main"),
                          DemoClock clock = DemoClock());
    ~DemoExpenses();

    void install(FakeBackend &backend) const;
    // The drawer's cash of the expenses: each is paid in cash on the shop day its date names.
    CashSource cash() const;
    // The expenses dated within a period.
    PeriodTotals totals() const;

private:
    std::shared_ptr<ExpenseBook> _book;
};

} // namespace corvanta::fake
