#pragma once

#include <windows.h>

namespace corvanta::win {

// Gives the new top-level window what Windows users expect beyond what the toolkit does: the
// application icon, the title bar of the app theme and, when it is first shown, its place scaled
// for the monitor it opens on.
void prepareHostWindow(HWND window);

// The top-level window's own answer to a message. True when the message is answered with
// `result`; false when the toolkit should go on with it.
bool handleHostWindowMessage(const MSG &message, LRESULT &result);

} // namespace corvanta::win
