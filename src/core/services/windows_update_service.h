#pragma once

#include "core/network/http_transfer.h"
#include "core/services/windows_update.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <QCoroTask>

#include <functional>
#include <optional>

namespace corvanta {

class UpdateLauncher;

struct WindowsUpdateSettings
{
    // Where the maker publishes the manifest ("/downloads/windows/latest.json" below it) and the
    // installers: https, or plain http on a loopback host for tests.
    QUrl downloadLocation;
    // This build's number, as the application's version information gives it.
    QString buildNumber;
    // Where update folders are made and old ones swept; the system's temporary folder by default.
    QString temporaryFolder;
    TransferTimeouts timeouts{std::chrono::seconds(15), std::chrono::seconds(300)};
};

// Updates the program from the maker's manifest: finds a newer build, downloads its installer
// into a folder of its own, checks the installer's size and SHA-256 digest against the manifest,
// starts it for an unattended update and ends the program. It keeps no state between calls and
// sends nothing of the session: its requests go only to the download location.
class WindowsUpdateService : public QObject
{
    Q_OBJECT

public:
    static inline const QString kFolderPrefix = QStringLiteral("corvanta-update-");
    static inline const QString kInstallerName = QStringLiteral("corvanta-setup.exe");

    // Throws std::invalid_argument for a download location that is not allowed.
    WindowsUpdateService(WindowsUpdateSettings settings, UpdateLauncher &launcher,
                         QObject *parent = nullptr);
    // Open downloads fail.
    ~WindowsUpdateService() override;

    // The newer build on offer, if any; nothing when this build's number cannot be read.
    // Throws UpdateManifestError for a bad manifest and ApiException when it cannot be fetched.
    QCoro::Task<std::optional<WindowsUpdate>> check();

    // Downloads, verifies and starts the installer, then ends the program. `progress` receives
    // the share downloaded, 0 to 1. A failed verification deletes the download and throws
    // WindowsUpdateVerificationException; other failures throw as they come.
    QCoro::Task<> downloadAndInstall(WindowsUpdate update, std::function<void(double)> progress);

    // The installer's switches for an unattended update that reopens the program.
    static QStringList installerArguments(const QString &folder);

private:
    void sweepOldDownloads() const;

    WindowsUpdateSettings _settings;
    UpdateLauncher &_launcher;
    QNetworkAccessManager _network;
};

} // namespace corvanta
