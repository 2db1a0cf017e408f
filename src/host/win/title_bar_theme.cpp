/*
 * Reads the user's app theme from the registry and passes it to the window manager as a title bar
 * attribute. Nothing is cached, so calling applyTitleBarTheme again is enough to follow a theme
 * change.
 */
#include "host/win/title_bar_theme.h"

#include <dwmapi.h>

namespace corvanta::win {

namespace {

// Known to Windows 10 20H1 and later; older SDK headers lack the name.
constexpr DWORD kUseImmersiveDarkMode = 20;

} // namespace

std::optional<bool> darkTitleBarWanted()
{
    DWORD appsUseLightTheme = 0;
    DWORD size = sizeof(appsUseLightTheme);
    if (RegGetValueW(HKEY_CURRENT_USER,
                     L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &appsUseLightTheme,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    // The setting says whether apps are light, so 0 means dark.
    return appsUseLightTheme == 0;
}

void applyTitleBarTheme(HWND window)
{
    const std::optional<bool> dark = darkTitleBarWanted();
    if (!dark)
        return;
    const BOOL value = *dark ? TRUE : FALSE;
    DwmSetWindowAttribute(window, kUseImmersiveDarkMode, &value, sizeof(value));
}

} // namespace corvanta::win
