/*
 * Scales logical window measures by a monitor's DPI and applies them to native structures.
 * placeWindow chooses the monitor, gets its DPI from monitorDpi and converts the whole rectangle,
 * position included, while applyMinimumTrackSize relies on the DPI its caller passes.
 */
#include "host/win/dpi.h"

#include <shellscalingapi.h>

namespace corvanta::win {

int toPhysicalPixels(int logical, unsigned dpi)
{
    // Dividing as double keeps fractional scales: at 144 DPI the factor is 1.5, so 1280 becomes
    // 1920, where integer division would give 1.
    return static_cast<int>(logical * (dpi / static_cast<double>(kDefaultDpi)));
}

host::WindowRect toPhysicalPixels(const host::WindowRect &logical, unsigned dpi)
{
    return {toPhysicalPixels(logical.x, dpi), toPhysicalPixels(logical.y, dpi),
            toPhysicalPixels(logical.width, dpi), toPhysicalPixels(logical.height, dpi)};
}

void applyMinimumTrackSize(MINMAXINFO &info, unsigned dpi)
{
    const int side = toPhysicalPixels(host::kMinimumWindowSide, dpi);
    info.ptMinTrackSize.x = side;
    info.ptMinTrackSize.y = side;
}

unsigned monitorDpi(HMONITOR monitor)
{
    UINT dpiX = 0;
    UINT dpiY = 0;
    if (FAILED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpiX, &dpiY)) || dpiX == 0)
        return kDefaultDpi;
    return dpiX;
}

void placeWindow(HWND window, const host::WindowRect &logical)
{
    const HMONITOR monitor =
        MonitorFromPoint(POINT{logical.x, logical.y}, MONITOR_DEFAULTTONEAREST);
    const host::WindowRect physical = toPhysicalPixels(logical, monitorDpi(monitor));
    SetWindowPos(window, nullptr, physical.x, physical.y, physical.width, physical.height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace corvanta::win
