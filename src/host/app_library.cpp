/*
 * Finds the application library in a folder beside the executable and resolves its two entry
 * points through a QLibrary that the caller owns. applicationLibraryPath gives the absolute path
 * that loadAppEntry insists on before it touches the library object.
 */
#include "host/app_library.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>

namespace corvanta {

QString applicationLibraryPath()
{
    return QDir(QCoreApplication::applicationDirPath())
        .absoluteFilePath(QStringLiteral("data/" CORVANTA_APP_LIBRARY_FILE));
}

AppEntry loadAppEntry(QLibrary &library, const QString &absolutePath, QString &error)
{
    if (!QDir::isAbsolutePath(absolutePath)) {
        error = QStringLiteral("The application library path is not absolute: ") + absolutePath;
        return {};
    }
    library.setFileName(absolutePath);
    // The first resolve also loads the library, so a failed load shows up as null pointers here.
    const AppEntry entry{
        reinterpret_cast<RegisterPlatformPluginsFunction>(
            library.resolve(kRegisterPlatformPluginsSymbol)),
        reinterpret_cast<CreateRootFunction>(library.resolve(kCreateRootSymbol)),
    };
    if (entry.registerPlatformPlugins == nullptr || entry.createRoot == nullptr) {
        error = library.errorString();
        return {};
    }
    return entry;
}

} // namespace corvanta
