#pragma once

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
    DemoExpenses();
    ~DemoExpenses();

    void install(FakeBackend &backend) const;

private:
    std::shared_ptr<ExpenseBook> _book;
};

} // namespace corvanta::fake
