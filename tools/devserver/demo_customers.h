#pragma once

#include "demo_cash_drawer.h"
#include "demo_clock.h"

#include <QJsonObject>

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct CustomerBook;

// The demo shop's customers with their credit ledgers: the paged book with its figures, one
// customer's ledger and sales, adding and editing, and payments (applied once per offline sync id
// and never above the due). A credit sale at the till raises the customer's due.
class DemoCustomers
{
public:
    // New records and payments are stamped on `clock`.
    explicit DemoCustomers(DemoClock clock = DemoClock());
    ~DemoCustomers();

    void install(FakeBackend &backend) const;
    // The drawer's cash of the customers: payments of dues taken in cash.
    CashSource cash() const;
    // Called by the till for every new sale: a sale on credit to a customer raises that customer's
    // due by the part not paid at once.
    void recordSale(const QString &storeId, const QJsonObject &sale, const QString &receiptNumber,
                    const QString &syncId) const;

private:
    std::shared_ptr<CustomerBook> _book;
};

} // namespace corvanta::fake
