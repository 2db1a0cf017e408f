#pragma once

#include <memory>

namespace corvanta::fake {

class FakeBackend;
struct DemoStock;

// The catalogue routes of the demo shop, over its products (each with its "storeId"): the product
// list with search and paging, the change feed (what changed after the cursor), the event
// stream (it stays quiet). A request answers for the store it names in
// "x-store-id".
void installDemoCatalog(FakeBackend &backend, std::shared_ptr<DemoStock> stock);

} // namespace corvanta::fake
