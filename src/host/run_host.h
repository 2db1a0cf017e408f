#pragma once

#include "app/app_entry.h"

#include <string>
#include <vector>

namespace corvanta {

// Creates the application's root view with the arguments (UTF-8, without the program name),
// shows it in the host window and runs the event loop until the window is closed. Returns the
// process's exit code: 0 after the window was closed; 1, with a message on standard error and
// without showing a window, when the root view cannot be created (also when there is no entry).
int runHost(CreateRootFunction createRoot, const std::vector<std::string> &arguments);

} // namespace corvanta
