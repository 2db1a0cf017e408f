#pragma once

#include "core/platform/clock.h"

namespace corvanta::test {

// A clock that stands still until the test moves it.
class ManualClock final : public Clock
{
public:
    explicit ManualClock(Instant start = Instant{})
        : _now(start)
    {}
    Instant now() const override { return _now; }
    void set(Instant at) { _now = at; }
    void advance(std::chrono::microseconds by) { _now += by; }

private:
    Instant _now;
};

} // namespace corvanta::test
