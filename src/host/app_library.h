#pragma once

#include "app/app_entry.h"

#include <QString>

class QLibrary;

namespace corvanta {

// The application library's entries, both found or neither.
struct AppEntry
{
    RegisterPlatformPluginsFunction registerPlatformPlugins = nullptr;
    CreateRootFunction createRoot = nullptr;
};

// Where the application library is delivered: the "data" folder next to the program.
QString applicationLibraryPath();

// Loads the application library from an absolute path, never by a bare name that the loader
// would search for, and finds its entries. Gives no entries, with the reason in `error`, when the
// path is relative, the library cannot be loaded or it lacks an entry.
AppEntry loadAppEntry(QLibrary &library, const QString &absolutePath, QString &error);

} // namespace corvanta
