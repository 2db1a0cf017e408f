#pragma once

#include <windows.h>

namespace corvanta::win {

// Gives the top-level window what Windows users expect beyond what the toolkit does: its place
// scaled for the monitor it opens on, the application icon and the title bar of the app theme.
void prepareHostWindow(HWND window);

// The top-level window's own answer to a message. True when the message is answered with
// `result`; false when the toolkit should go on with it.
bool handleHostWindowMessage(const MSG &message, LRESULT &result);

} // namespace corvanta::win
