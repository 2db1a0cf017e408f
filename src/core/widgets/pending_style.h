#pragma once

#include "core/widgets/text_style.h"

namespace corvanta {

// One amber family marks every record that the backend does not have yet.
namespace PendingColors {
inline constexpr QRgb border = 0xFFFDE68A;
inline constexpr QRgb chipFill = 0xFFFEF3C7;
inline constexpr QRgb chipText = 0xFFB45309;
inline constexpr QRgb muted = 0xFF64748B;
} // namespace PendingColors

// The secondary line of a pending record.
TextStyle pendingMutedStyle();

} // namespace corvanta
