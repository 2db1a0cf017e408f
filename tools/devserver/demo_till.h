#pragma once

#include <memory>

namespace corvanta::fake {

class DemoCustomers;
class FakeBackend;
struct DemoCatalog;

// What the demo shop's till needs beyond the catalogue: suggestions for a scanned code that no
// product has (linking it is a barcode write of the catalogue), the sales outbox (each
// sale applied once per offline sync id, with a receipt number that a resend gets again),
// customers' credit sales raising their due, the day close, and the user's discount limit. State
// lives as long as the server.
void installDemoTill(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog,
                     const DemoCustomers &customers);

} // namespace corvanta::fake
