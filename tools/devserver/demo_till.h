#pragma once

#include <QJsonArray>

namespace corvanta::fake {

class DemoCustomers;
class FakeBackend;

// What the demo shop's till needs beyond the catalogue: suggestions and linking for a scanned code
// that no product has (a linked code is then found by the barcode lookup), the sales outbox (each
// sale applied once per offline sync id, with a receipt number that a resend gets again),
// credit sales raising the customer's due, the day close, and the user's discount limit. State
// lives as long as the server.
void installDemoTill(FakeBackend &backend, const QJsonArray &products,
                     const DemoCustomers &customers);

} // namespace corvanta::fake
