#pragma once

#include "domain/instant.h"

#include <QString>

#include <optional>

namespace corvanta {

// The bounds a list's period filter ("today", "yesterday", "thisWeek", "thisMonth") sends: the
// shop's calendar date at midnight written with a "Z", not the real instant of that midnight.
// Weeks start on Sunday. "all" and any other value give no bounds.
struct PeriodBounds
{
    std::optional<QString> from;
    std::optional<QString> to;

    friend bool operator==(const PeriodBounds &, const PeriodBounds &) = default;
};

// `shopNow` is the shop's wall clock (localNow).
PeriodBounds periodBounds(const QString &period, Instant shopNow);

} // namespace corvanta
