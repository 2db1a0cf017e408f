#pragma once

#include <QJsonArray>

namespace corvanta::fake {

class FakeBackend;

// The catalogue routes of the demo shop, over its products (each with its "storeId"): the product
// list with search and paging, the change feed (everything at once, then nothing new), the event
// stream (it stays quiet). A request answers for the store it names in
// "x-store-id".
void installDemoCatalog(FakeBackend &backend, const QJsonArray &products);

} // namespace corvanta::fake
