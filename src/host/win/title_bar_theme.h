#pragma once

#include <windows.h>

#include <optional>

namespace corvanta::win {

// Whether the title bar should be dark, after the user's Windows app theme; empty when the
// setting cannot be read, and the title bar then keeps the system's default.
std::optional<bool> darkTitleBarWanted();

// Makes the window's title bar dark or light after the Windows app theme.
void applyTitleBarTheme(HWND window);

} // namespace corvanta::win
