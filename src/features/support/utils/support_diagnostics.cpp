#include "features/support/utils/support_diagnostics.h"

#include <QCoreApplication>
#include <QLocale>

namespace corvanta {

namespace {

QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#else
    return QStringLiteral("linux");
#endif
}

} // namespace

QMap<QString, QString> supportDiagnostics()
{
    const QString version = QCoreApplication::applicationVersion();
    return {{QStringLiteral("appVersion"), version.isEmpty() ? QStringLiteral("unknown") : version},
            {QStringLiteral("platform"), platformName()},
            {QStringLiteral("locale"), QLocale::languageToCode(QLocale::system().language())},
            {QStringLiteral("route"), QStringLiteral("/support")}};
}

} // namespace corvanta
