/*
 * Checks that the window's geometry and its minimum size grow with the monitor's DPI, and that a
 * null monitor handle gives the default DPI.
 */
#include "check.h"

#include "host/win/dpi.h"

#include <string>

using corvanta::host::kWindowGeometry;
using corvanta::host::WindowRect;

namespace {

// One text for all four numbers lets a single comparison cover the rectangle and show it whole on
// failure.
std::string text(const WindowRect &rect)
{
    return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
           std::to_string(rect.width) + "x" + std::to_string(rect.height);
}

} // namespace

WIN_TEST(scalesTheWindowToTheMonitorTruncatingTowardZero)
{
    // Each value is scaled by dpi / 96: at 144, 10 becomes 15 and 640 becomes 960.
    const struct
    {
        unsigned dpi;
        WindowRect geometry;
        int minimumSide;
    } cases[] = {
        {96, {10, 10, 1280, 720}, 640},
        {120, {12, 12, 1600, 900}, 800}, // 12.5 truncated
        {144, {15, 15, 1920, 1080}, 960},
        {192, {20, 20, 2560, 1440}, 1280},
    };
    for (const auto &c : cases) {
        corvanta::wintest::ScopedCase scope("dpi " + std::to_string(c.dpi));
        CHECK_EQ(text(corvanta::win::toPhysicalPixels(kWindowGeometry, c.dpi)), text(c.geometry));

        MINMAXINFO info{};
        // Filled in beforehand to show that setting the minimum leaves the maximum alone.
        info.ptMaxTrackSize = POINT{5000, 4000};
        corvanta::win::applyMinimumTrackSize(info, c.dpi);
        CHECK_EQ(info.ptMinTrackSize.x, c.minimumSide);
        CHECK_EQ(info.ptMinTrackSize.y, c.minimumSide);
        CHECK_EQ(info.ptMaxTrackSize.x, 5000);
    }
}

WIN_TEST(fallsBackToDefaultDpiForAnUnknownMonitor)
{
    CHECK_EQ(corvanta::win::monitorDpi(nullptr), corvanta::win::kDefaultDpi);
}
