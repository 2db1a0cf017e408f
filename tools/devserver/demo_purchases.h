#pragma once

#include "demo_cash_drawer.h"

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct DemoCatalog;

// The demo shop's suppliers and stock purchases: lists with their filters and summaries, a
// purchase's lines and payments, payments on one or several purchases and their undoing. A new
// purchase raises the stock of its lines (once per offline sync id), moves their catalogue change
// time on and rings the catalogue's event stream, so the till shows the new stock. Money is kept
// in whole cents. Payments made in cash, and their undoing, are told to `cash`. State lives as
// long as the server.
void installDemoPurchases(FakeBackend &backend, std::shared_ptr<DemoCatalog> stock,
                          CashNote cash = {});

} // namespace corvanta::fake
