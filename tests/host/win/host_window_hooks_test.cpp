/*
 * Sends the messages of real windows through the host's hooks and checks where a window is placed
 * and how small it can get. hostProcedure offers each message to the hooks first, and HookedWindow
 * owns one window for the length of a test. The placement test must call prepareHostWindow before
 * the first show, because that show is when the window is expected to move.
 */
#include "check.h"

#include "host/win/dpi.h"
#include "host/win/host_window_hooks.h"

#include <string>

using corvanta::host::WindowRect;

// These tests need a display: CTest runs them on a virtual one.
namespace {

LRESULT CALLBACK hostProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The time and cursor position stay zero; the hooks get just the four values that a window
    // procedure receives.
    const MSG forwarded{window, message, wParam, lParam, 0, {}};
    LRESULT result = 0;
    // When the hooks answer a message, their result is final and the default procedure does not
    // see it.
    if (corvanta::win::handleHostWindowMessage(forwarded, result))
        return result;
    return DefWindowProcW(window, message, wParam, lParam);
}

// A hidden top-level window of the host's style whose messages go through the host's hooks.
class HookedWindow
{
public:
    HookedWindow()
    {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = hostProcedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"CorvantaHookedWindow";
        RegisterClassW(&windowClass); // fails harmlessly when registered already
        // Without WS_VISIBLE the window stays hidden, so a test decides when it is first shown.
        handle =
            CreateWindowExW(0, windowClass.lpszClassName, L"Corvanta", WS_OVERLAPPEDWINDOW, 300,
                            300, 700, 700, nullptr, nullptr, windowClass.hInstance, nullptr);
    }

    ~HookedWindow()
    {
        // The handle is null when the creation failed.
        if (handle != nullptr)
            DestroyWindow(handle);
    }

    HookedWindow(const HookedWindow &) = delete;
    HookedWindow &operator=(const HookedWindow &) = delete;

    std::string geometry() const
    {
        RECT rect{};
        GetWindowRect(handle, &rect);
        // GetWindowRect gives the edges in screen coordinates, so the size is their difference.
        return text({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top});
    }

    unsigned dpi() const
    {
        return corvanta::win::monitorDpi(MonitorFromWindow(handle, MONITOR_DEFAULTTONEAREST));
    }

    static std::string text(const WindowRect &rect)
    {
        return std::to_string(rect.x) + "," + std::to_string(rect.y) + " " +
               std::to_string(rect.width) + "x" + std::to_string(rect.height);
    }

    HWND handle = nullptr;
};

} // namespace

WIN_TEST(placesTheWindowForItsMonitorWhenItIsFirstShown)
{
    HookedWindow window;
    CHECK(window.handle != nullptr);
    if (window.handle == nullptr)
        return;
    // Preparing must not move the window yet: it still has the rectangle it was created with.
    corvanta::win::prepareHostWindow(window.handle);
    CHECK_EQ(window.geometry(), HookedWindow::text({300, 300, 700, 700}));

    ShowWindow(window.handle, SW_SHOWNORMAL);
    CHECK_EQ(window.geometry(), HookedWindow::text(corvanta::win::toPhysicalPixels(
                                    corvanta::host::kWindowGeometry, window.dpi())));

    // Only once: a window moved since stays where it is when shown again.
    MoveWindow(window.handle, 40, 50, 900, 700, TRUE);
    // Hiding first makes the next call a true change from hidden to shown, the same event that
    // placed the window before.
    ShowWindow(window.handle, SW_HIDE);
    ShowWindow(window.handle, SW_SHOWNORMAL);
    CHECK_EQ(window.geometry(), HookedWindow::text({40, 50, 900, 700}));

    CHECK(SendMessageW(window.handle, WM_GETICON, ICON_BIG, 0) != 0);
    CHECK(SendMessageW(window.handle, WM_GETICON, ICON_SMALL, 0) != 0);
}

WIN_TEST(keepsTheWindowAtLeastItsMinimumSize)
{
    HookedWindow window;
    CHECK(window.handle != nullptr);
    if (window.handle == nullptr)
        return;
    // The width is too small on purpose. At 96 DPI the minimum side is 640, so 100 grows to 640
    // while the height of 900 stays.
    MoveWindow(window.handle, 40, 50, 100, 900, TRUE);
    const int side =
        corvanta::win::toPhysicalPixels(corvanta::host::kMinimumWindowSide, window.dpi());
    CHECK_EQ(window.geometry(), HookedWindow::text({40, 50, side, 900}));
}
