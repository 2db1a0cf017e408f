/*
 * Gathers a few facts about the running program into a map of strings for a support ticket. They
 * are read afresh on each call, and a missing version is reported and replaced by a placeholder
 * word, so the map still has all its keys.
 */
#include "features/support/utils/support_diagnostics.h"

#include "core/observability/error_reporter.h"
#include "core/platform/app_version.h"

#include <QCoreApplication>
#include <QLocale>

#include <stdexcept>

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

// The version and build number as "1.0.2+24".
QString versionWithBuild(const QString &applicationVersion)
{
    if (applicationVersion.isEmpty()) {
        ErrorReporter::report(
            std::make_exception_ptr(std::runtime_error("no application version information")),
            QStringLiteral("support diagnostics"));
        return QStringLiteral("unknown");
    }
    const AppVersion read = appVersionOf(applicationVersion);
    // Without a build number the plus sign goes too, giving "1.0.2" alone.
    return read.build.isEmpty() ? read.version : read.version + u'+' + read.build;
}

} // namespace

QMap<QString, QString> supportDiagnostics()
{
    // The locale is a language code without a territory, so a system set to British English gives
    // "en".
    return {
        {QStringLiteral("appVersion"), versionWithBuild(QCoreApplication::applicationVersion())},
        {QStringLiteral("platform"), platformName()},
        {QStringLiteral("locale"), QLocale::languageToCode(QLocale::system().language())},
        {QStringLiteral("route"), QStringLiteral("/support")}};
}

} // namespace corvanta
