#pragma once

#include "core/platform/connectivity_monitor.h"

namespace corvanta::test {

// A connectivity monitor whose reading the test sets; each new reading is announced.
class FakeConnectivityMonitor final : public ConnectivityMonitor
{
public:
    explicit FakeConnectivityMonitor(ConnectivityReading reading = {ConnectivityKind::wifi})
        : _reading(std::move(reading))
    {}

    ConnectivityReading checkConnectivity() const override
    {
        ++checks;
        return _reading;
    }

    void setReading(ConnectivityReading reading)
    {
        if (reading == _reading)
            return;
        _reading = std::move(reading);
        Q_EMIT connectivityChanged(_reading);
    }

    mutable int checks = 0;

private:
    ConnectivityReading _reading;
};

} // namespace corvanta::test
