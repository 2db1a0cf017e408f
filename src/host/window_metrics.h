#pragma once

// The top-level window's placement, in logical pixels (1/96 inch). Plain values, shared by the
// portable window and the Windows code that scales them to the monitor.
namespace corvanta::host {

struct WindowRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

inline constexpr WindowRect kWindowGeometry{10, 10, 1280, 720};
inline constexpr int kMinimumWindowSide = 640;

} // namespace corvanta::host
