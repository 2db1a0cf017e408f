#pragma once

#include "demo_clock.h"

#include <QJsonArray>
#include <QJsonObject>

namespace corvanta::fake {

class FakeBackend;

// The demo organisation that the dev server serves: one owner, two stores and a few products.
// Its records are stamped, and its shop days read, on `clock`.
class DemoShop
{
public:
    explicit DemoShop(DemoClock clock = DemoClock());

    // Registers the backend routes that answer from the demo shop.
    void install(FakeBackend &backend) const;

    const QJsonObject &owner() const { return _owner; }
    const QJsonArray &stores() const { return _stores; }
    const QJsonArray &products() const { return _products; }

private:
    QJsonObject _owner;
    QJsonArray _stores;
    QJsonArray _products;
    DemoClock _clock;
};

} // namespace corvanta::fake
