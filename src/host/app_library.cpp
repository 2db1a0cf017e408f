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

CreateRootFunction loadCreateRoot(QLibrary &library, const QString &absolutePath, QString &error)
{
    if (!QDir::isAbsolutePath(absolutePath)) {
        error = QStringLiteral("The application library path is not absolute: ") + absolutePath;
        return nullptr;
    }
    library.setFileName(absolutePath);
    const auto createRoot =
        reinterpret_cast<CreateRootFunction>(library.resolve(kCreateRootSymbol));
    if (createRoot == nullptr)
        error = library.errorString();
    return createRoot;
}

} // namespace corvanta
