#pragma once

#include <QString>
#include <QStringList>

namespace corvanta {

// How a verified installer is started and this program ended so that the installer can replace
// it.
class UpdateLauncher
{
public:
    virtual ~UpdateLauncher() = default;

    // Starts the program as a process of its own with exactly these arguments, through no shell.
    // Throws std::runtime_error when it cannot be started.
    virtual void startInstaller(const QString &program, const QStringList &arguments) = 0;
    // Ends this program with the exit code, without waiting for the installer.
    virtual void exitApplication(int code) = 0;
};

// The launcher of the running system. Only Windows can start an installer; elsewhere
// startInstaller throws.
class SystemUpdateLauncher final : public UpdateLauncher
{
public:
    void startInstaller(const QString &program, const QStringList &arguments) override;
    void exitApplication(int code) override;
};

} // namespace corvanta
