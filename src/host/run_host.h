#pragma once

#include "host/app_library.h"

#include <string>
#include <vector>

namespace corvanta {

// Registers the platform plug-ins, creates the application's root view with the arguments (UTF-8,
// without the program name), shows it in the host window once the event loop runs (unless the
// root is gone by then) and runs the loop until the window is closed or the application ends it.
// Returns the process's exit code: 0 after the window was closed; 1, with a message on standard
// error and without showing a window, when the root view cannot be created (also when the entries
// are missing).
int runHost(const AppEntry &entry, const std::vector<std::string> &arguments);

} // namespace corvanta
