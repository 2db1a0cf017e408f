#include "host/win/host_window_hooks.h"

#include "host/win/dpi.h"
#include "host/win/resources/resource_ids.h"
#include "host/win/title_bar_theme.h"

namespace corvanta::win {

namespace {

// Marks a window that still waits for its first placement.
constexpr const wchar_t *kPlaceOnShowProperty = L"CorvantaPlaceOnShow";

void setIcon(HWND window, WPARAM which, int widthMetric, int heightMetric)
{
    // Shared icons belong to the system's cache and are never destroyed by the program.
    const HANDLE icon =
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(CORVANTA_ICON_ID), IMAGE_ICON,
                   GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), LR_SHARED);
    if (icon != nullptr)
        SendMessageW(window, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
}

} // namespace

void prepareHostWindow(HWND window)
{
    // Placed as it is shown: the toolkit sets its own idea of the geometry up to that moment.
    SetPropW(window, kPlaceOnShowProperty, reinterpret_cast<HANDLE>(1));
    setIcon(window, ICON_BIG, SM_CXICON, SM_CYICON);
    setIcon(window, ICON_SMALL, SM_CXSMICON, SM_CYSMICON);
    applyTitleBarTheme(window);
}

bool handleHostWindowMessage(const MSG &message, LRESULT &result)
{
    switch (message.message) {
    case WM_GETMINMAXINFO: {
        const HMONITOR monitor = MonitorFromWindow(message.hwnd, MONITOR_DEFAULTTONEAREST);
        applyMinimumTrackSize(*reinterpret_cast<MINMAXINFO *>(message.lParam), monitorDpi(monitor));
        result = 0;
        return true;
    }
    case WM_SHOWWINDOW:
        if (message.wParam != FALSE && RemovePropW(message.hwnd, kPlaceOnShowProperty) != nullptr)
            placeWindow(message.hwnd, host::kWindowGeometry);
        return false;
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(message.hwnd);
        return false;
    default:
        return false;
    }
}

} // namespace corvanta::win
