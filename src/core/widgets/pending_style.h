#pragma once

#include "core/widgets/text_style.h"

namespace corvanta {

// The secondary line of a pending record.
TextStyle pendingMutedStyle();

} // namespace corvanta
