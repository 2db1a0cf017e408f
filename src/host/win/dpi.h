#pragma once

#include "host/window_metrics.h"

#include <windows.h>

namespace corvanta::win {

inline constexpr unsigned kDefaultDpi = 96;

// Logical pixels (1/96 inch) to physical ones on a monitor of that DPI, truncated toward zero.
int toPhysicalPixels(int logical, unsigned dpi);
host::WindowRect toPhysicalPixels(const host::WindowRect &logical, unsigned dpi);

// The smallest size the user can drag the window to, frame included.
void applyMinimumTrackSize(MINMAXINFO &info, unsigned dpi);

// The effective DPI of a monitor; 96 when it cannot be told.
unsigned monitorDpi(HMONITOR monitor);

// Moves and sizes the window (frame included) to the logical rectangle, scaled for the monitor
// nearest to the rectangle's origin.
void placeWindow(HWND window, const host::WindowRect &logical);

} // namespace corvanta::win
