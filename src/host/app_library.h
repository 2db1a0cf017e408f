#pragma once

#include "app/app_entry.h"

#include <QString>

class QLibrary;

namespace corvanta {

// Where the application library is delivered: the "data" folder next to the program.
QString applicationLibraryPath();

// Loads the application library from an absolute path, never by a bare name that the loader
// would search for, and finds its entry. Returns nullptr, with the reason in `error`, when the
// path is relative, the library cannot be loaded or it lacks the entry.
CreateRootFunction loadCreateRoot(QLibrary &library, const QString &absolutePath, QString &error);

} // namespace corvanta
