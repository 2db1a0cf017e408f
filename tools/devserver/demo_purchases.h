#pragma once

#include "demo_cash_drawer.h"
#include "demo_clock.h"

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct DemoCatalog;

// What the rest of the demo shop reads of its purchases.
struct DemoPurchaseBook
{
    // The drawer's cash: payments made in cash, on the shop day they were made.
    CashSource cash;
    // The purchases dated within a period, and the payments made within it.
    PeriodTotals totals;
};

// The demo shop's suppliers and stock purchases: lists with their filters and summaries, a
// purchase's lines and payments, payments on one or several purchases and their undoing. A new
// purchase raises the stock of its lines (once per offline sync id), moves their catalogue change
// time on and rings the catalogue's event stream, so the till shows the new stock. Money is kept
// in whole cents; times are stamped on `clock`. State lives as long as the server.
DemoPurchaseBook installDemoPurchases(FakeBackend &backend, std::shared_ptr<DemoCatalog> stock,
                                      DemoClock clock = DemoClock());

} // namespace corvanta::fake
