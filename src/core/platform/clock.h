#pragma once

#include "domain/instant.h"

namespace corvanta {

// The source of "now" for everything that reads the time, so that tests can move time.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual Instant now() const = 0;
};

// The machine's clock.
class SystemClock final : public Clock
{
public:
    Instant now() const override;
};

} // namespace corvanta
