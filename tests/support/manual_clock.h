#pragma once

#include "core/platform/clock.h"

#include <atomic>

namespace corvanta::test {

// A clock that stands still until the test moves it. A fake backend's threads may read it while
// the test moves it.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(Instant start = Instant{})
        : _now(start)
    {}
    Instant now() const override { return _now.load(); }
    void set(Instant at) { _now.store(at); }
    void advance(std::chrono::microseconds by) { _now.store(_now.load() + by); }

private:
    std::atomic<Instant> _now;
};

} // namespace corvanta::test
