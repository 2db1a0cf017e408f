/*
 * Starts the installer detached, so it outlives this program, and reports a failed start by
 * exception.
 */
#include "core/services/update_launcher.h"

#include <QCoreApplication>

#ifdef _WIN32
#include <QProcess>
#endif

#include <stdexcept>

namespace corvanta {

void SystemUpdateLauncher::startInstaller(const QString &program, const QStringList &arguments)
{
#ifdef _WIN32
    if (!QProcess::startDetached(program, arguments))
        throw std::runtime_error("the installer could not be started: " + program.toStdString());
#else
    Q_UNUSED(arguments);
    throw std::runtime_error("installers can only be started on Windows: " + program.toStdString());
#endif
}

void SystemUpdateLauncher::exitApplication(int code)
{
    // Only asks the event loop to end: the call returns, and the caller's remaining statements
    // still run.
    QCoreApplication::exit(code);
}

} // namespace corvanta
