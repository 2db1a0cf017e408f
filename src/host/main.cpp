/*
 * Prepares the process, creates the QApplication, loads the application library and hands its
 * entries to runHost, whose result becomes the exit code.
 */
#include "host/app_library.h"
#include "host/host_arguments.h"
#include "host/run_host.h"

#include <QApplication>
#include <QLibrary>

#include <cstdio>

#ifdef _WIN32
#include "host/win/com_apartment.h"
#include "host/win/console.h"
#include "host/win/dll_search.h"
#endif

int main(int argc, char **argv)
{
#ifdef _WIN32
    corvanta::win::removeCurrentDirectoryFromDllSearch();
    corvanta::win::attachConsole();
    // Declared before the QApplication, so it is destroyed after it.
    const corvanta::win::ComApartment comApartment;
#endif
    QApplication application(argc, argv);

    QLibrary library;
    QString error;
    const corvanta::AppEntry entry =
        corvanta::loadAppEntry(library, corvanta::applicationLibraryPath(), error);
    // No early return is needed: runHost turns missing entries into exit code 1.
    if (entry.createRoot == nullptr)
        std::fprintf(stderr, "%s\n", qPrintable(error));
    return corvanta::runHost(entry, corvanta::hostArguments());
}
