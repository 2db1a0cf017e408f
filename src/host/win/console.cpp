#include "host/win/console.h"

#include <windows.h>

#include <cstdio>
#include <io.h>

namespace corvanta::win {

namespace {

bool handedIn(DWORD standardHandle)
{
    const HANDLE handle = GetStdHandle(standardHandle);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

void reopenOnConsole(FILE *stream, int descriptor)
{
    FILE *reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stream) != 0)
        _dup2(_fileno(stdout), descriptor);
}

} // namespace

ConsoleChoice chooseConsole(bool attachedToParent, bool debuggerPresent)
{
    if (attachedToParent)
        return ConsoleChoice::ParentConsole;
    return debuggerPresent ? ConsoleChoice::NewConsole : ConsoleChoice::NoConsole;
}

void attachConsole()
{
    // Taken before attaching: a stream the parent redirected to a file or a pipe stays there.
    const bool outputHandedIn = handedIn(STD_OUTPUT_HANDLE);
    const bool errorHandedIn = handedIn(STD_ERROR_HANDLE);
    const bool attached = AttachConsole(ATTACH_PARENT_PROCESS) != 0;
    switch (chooseConsole(attached, !attached && IsDebuggerPresent())) {
    case ConsoleChoice::ParentConsole:
        // The runtime of a GUI program opened its streams on nothing; the console only becomes
        // their target when they are opened again.
        if (!outputHandedIn)
            reopenOnConsole(stdout, 1);
        if (!errorHandedIn)
            reopenOnConsole(stderr, 2);
        break;
    case ConsoleChoice::NewConsole:
        if (AllocConsole()) {
            reopenOnConsole(stdout, 1);
            reopenOnConsole(stderr, 2);
        }
        break;
    case ConsoleChoice::NoConsole:
        break;
    }
}

} // namespace corvanta::win
