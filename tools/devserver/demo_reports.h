#pragma once

#include "demo_clock.h"

namespace corvanta::fake {

class DemoSalesLedger;
class FakeBackend;

// The reports of the demo shop, worked out from the books at each request, so that a sale the till
// sends shows in the totals, the trend, the best sellers, the sales per product and the tax per
// rate, and an expense or a purchase in the period's totals. Voided sales count for nothing.
// Bounds are the shop's wall-clock times written with a "Z", as the client sends them; "today" is
// read on `clock`. Without `expenses` or `purchases` their totals are 0.
void installDemoReports(FakeBackend &backend, const DemoSalesLedger &ledger, DemoClock clock,
                        PeriodTotals expenses = {}, PeriodTotals purchases = {});

} // namespace corvanta::fake
