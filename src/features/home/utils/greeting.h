#pragma once

#include "domain/instant.h"

#include <QString>

#include <optional>

namespace corvanta {

// The greeting of the hour on the shop's clock: morning before 12, afternoon until 16:59, evening
// from 17:00.
QString greetingKey(Instant shopNow);

// The first word of a name; empty for no name or one of spaces only.
QString firstName(const std::optional<QString> &name);

} // namespace corvanta
