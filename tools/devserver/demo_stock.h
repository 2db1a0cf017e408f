#pragma once

#include <QJsonArray>
#include <QMutex>

namespace corvanta::fake {

// The demo shop's products as they change while the server runs: the catalogue reads them and
// purchases raise their stock. Lock the mutex for every read and write.
struct DemoStock
{
    QMutex mutex;
    QJsonArray products;
};

} // namespace corvanta::fake
