#pragma once

#include "demo_clock.h"

#include <memory>

namespace corvanta::fake {

class DemoCashDrawer;
class DemoCustomers;
class DemoSalesLedger;
class FakeBackend;
struct DemoCatalog;

// What the demo shop's till needs beyond the catalogue: suggestions for a scanned code that no
// product has (linking it is a barcode write of the catalogue), the sales outbox (each
// sale applied once per offline sync id, with a receipt number that a resend gets again),
// customers' credit sales raising their due, every new sale entered in the sales ledger, and the
// day close of a shop day against that day's drawer (closes stamped on `clock`). State lives as
// long as the server.
void installDemoTill(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog,
                     const DemoCustomers &customers, const DemoSalesLedger &ledger,
                     const DemoCashDrawer &drawer, DemoClock clock);

} // namespace corvanta::fake
