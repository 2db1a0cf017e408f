#pragma once

#include <QDateTime>
#include <QTimeZone>

#include <functional>

namespace corvanta::fake {

class DemoSalesLedger;
class FakeBackend;

// The reports of the demo shop, worked out from the sales ledger at each request, so that a sale
// the till sends shows in the totals, the trend, the best sellers, the sales per product and the
// tax per rate. Voided sales count for nothing. The demo keeps no expenses, and its reports leave
// purchases out. Bounds are the shop's wall-clock times written with a "Z", as the client sends.
void installDemoReports(FakeBackend &backend, const DemoSalesLedger &ledger, const QTimeZone &zone,
                        std::function<QDateTime()> now = {});

} // namespace corvanta::fake
