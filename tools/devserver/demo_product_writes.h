#pragma once

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct DemoCatalog;

// The writes of the demo catalogue: products created, edited, deleted and their stock adjusted,
// prices changed in bulk, barcodes added, edited and removed. Every write rings the catalogue's
// event stream, so open devices fetch the change at once.
void installDemoProductWrites(FakeBackend &backend, const std::shared_ptr<DemoCatalog> &catalog);

} // namespace corvanta::fake
