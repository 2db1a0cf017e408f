/*
 * Looks for a newer Windows build and, on request, downloads, verifies and starts its installer.
 * check() clears leftover folders, fetches the manifest and lets parseFeed judge it; the caller
 * hands the resulting update to downloadAndInstall, which writes the file into a fresh folder,
 * verifies it, starts it and then ends the program. Both coroutines share the network manager and
 * settings, and both test after their download whether the service still exists before touching a
 * member.
 */
#include "core/services/windows_update_service.h"

#include "core/network/api_base_address.h"
#include "core/services/update_launcher.h"

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QTemporaryDir>

#include <stdexcept>

namespace corvanta {

namespace {

const QString kManifestPath = QStringLiteral("/downloads/windows/latest.json");
const QString kArchitecture = QStringLiteral("x64");

// Thrown when the service was destroyed during a wait, since the coroutine can no longer use its
// members.
std::runtime_error cancelled()
{
    return std::runtime_error("the update service was closed");
}

QNetworkRequest downloadRequest(const QUrl &url)
{
    QNetworkRequest networkRequest(url);
    // A redirect may not lead away from the download location.
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                                QNetworkRequest::SameOriginRedirectPolicy);
    return networkRequest;
}

} // namespace

// The launcher is held by reference and must outlive the service.
WindowsUpdateService::WindowsUpdateService(WindowsUpdateSettings settings, UpdateLauncher &launcher,
                                           QObject *parent)
    : QObject(parent)
    , _settings(std::move(settings))
    , _launcher(launcher)
{
    // Stored back once, so that the manifest address and the installer address rule both start
    // from the same checked location.
    _settings.downloadLocation = checkedApiBase(_settings.downloadLocation.toString());
    if (_settings.temporaryFolder.isEmpty())
        _settings.temporaryFolder = QDir::tempPath();
}

WindowsUpdateService::~WindowsUpdateService()
{
    // Waiting downloads resume now, while every member still exists.
    for (QNetworkReply *reply : _network.findChildren<QNetworkReply *>())
        reply->abort();
}

QCoro::Task<std::optional<WindowsUpdate>> WindowsUpdateService::check()
{
    // Becomes null when the service is destroyed, which can happen while the coroutine is
    // suspended.
    QPointer<WindowsUpdateService> self(this);
    // Runs before the build number is looked at, so old folders go even when the check itself is
    // skipped.
    sweepOldDownloads();
    bool readable = false;
    const qint64 build = _settings.buildNumber.toLongLong(&readable);
    // An unreadable number or one below 1 cannot be compared, so the check is skipped. The caller
    // gets the same empty result as when there is no newer build; only the log tells them apart.
    if (!readable || build < 1) {
        qDebug().noquote() << QStringLiteral("Windows update check skipped: unreadable build "
                                             "number \"%1\"")
                                  .arg(_settings.buildNumber);
        co_return std::nullopt;
    }

    QBuffer manifest;
    manifest.open(QIODevice::WriteOnly);
    QUrl address = _settings.downloadLocation;
    // Appends to the location's own path: a base path of "/shop" gives
    // "/shop/downloads/windows/latest.json".
    address.setPath(address.path() + kManifestPath);
    const QNetworkRequest request = downloadRequest(address);
    const DownloadProgress noProgress;
    co_await download(&_network, request, &manifest, _settings.timeouts, noProgress);
    if (!self)
        throw cancelled();
    if (manifest.data().trimmed().isEmpty())
        throw UpdateManifestError("empty manifest");
    JsonValue feed;
    // Syntax errors are turned into UpdateManifestError, so a caller handles every unusable
    // manifest by one type; download failures keep their own.
    try {
        feed = parseJson(manifest.data());
    } catch (const JsonSyntaxError &error) {
        throw UpdateManifestError(error.what());
    }
    std::optional<WindowsUpdate> update =
        parseFeed(feed, kArchitecture, build, _settings.downloadLocation);
    co_return update;
}

QCoro::Task<> WindowsUpdateService::downloadAndInstall(WindowsUpdate update,
                                                       std::function<void(double)> progress)
{
    QPointer<WindowsUpdateService> self(this);
    // Tested again because the update arrives as an argument and need not come straight from
    // check(). It comes first, so a refused address leaves no folder behind.
    if (!isAllowedInstallerUrl(update.url, _settings.downloadLocation))
        throw UpdateManifestError("installer url is not allowed: " +
                                  update.url.toString().toStdString());

    // Readable by this user alone, so that nothing can replace the installer between its check
    // and its start.
    QTemporaryDir folder(_settings.temporaryFolder + QLatin1Char('/') + kFolderPrefix +
                         QStringLiteral("XXXXXX"));
    if (!folder.isValid())
        throw std::runtime_error("cannot make a folder for the update: " +
                                 folder.errorString().toStdString());
    // The installer runs from this folder after the coroutine has ended, so the folder must not
    // vanish with the local object. It also stays after a failed download; sweepOldDownloads finds
    // it by its prefix at a later check.
    folder.setAutoRemove(false);
    const QString installer = folder.filePath(kInstallerName);
    QFile file(installer);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write the installer: " + file.errorString().toStdString());

    const QNetworkRequest request = downloadRequest(update.url);
    // Capturing progress by reference works because the parameter lives in the coroutine frame
    // until the download is over. An empty callback is allowed.
    const DownloadProgress onProgress = [&progress, size = update.size](qint64 received,
                                                                        qint64 total) {
        if (progress)
            progress(downloadFraction(received, total, size));
    };
    co_await download(&_network, request, &file, _settings.timeouts, onProgress);
    if (!self)
        throw cancelled();
    // Buffered bytes must reach the file before verifyInstaller opens it by name, and a write that
    // fails this late is noticed here.
    if (!file.flush())
        throw std::runtime_error("cannot write the installer: " + file.errorString().toStdString());
    file.close();

    // A file that does not match is deleted before the error goes on. Other exceptions, such as a
    // failed read, pass this handler by.
    try {
        verifyInstaller(installer, update);
    } catch (const WindowsUpdateVerificationException &) {
        QFile::remove(installer);
        throw;
    }
    // Starting comes before exiting: if the start throws, the exit is never reached and the
    // program keeps running.
    _launcher.startInstaller(QDir::toNativeSeparators(installer),
                             installerArguments(folder.path()));
    _launcher.exitApplication(0);
}

// Each entry is one argument, so a folder with spaces needs no quoting here. The log lies beside
// the installer and is swept away with it.
QStringList WindowsUpdateService::installerArguments(const QString &folder)
{
    return {QStringLiteral("/SILENT"),
            QStringLiteral("/SUPPRESSMSGBOXES"),
            QStringLiteral("/NORESTART"),
            QStringLiteral("/CLOSEAPPLICATIONS"),
            QStringLiteral("/relaunch=1"),
            QStringLiteral("/LOG=") +
                QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("install.log")))};
}

// Removes folders left by earlier downloads, found by the prefix that downloadAndInstall gives
// them.
void WindowsUpdateService::sweepOldDownloads() const
{
    // Links are left alone: removing through one would delete whatever it points at.
    const QFileInfoList entries =
        QDir(_settings.temporaryFolder)
            .entryInfoList({kFolderPrefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        // A folder that cannot be removed is only logged, so it never fails the check. The sweep
        // stops there and leaves the remaining folders for the next one.
        if (!QDir(entry.absoluteFilePath()).removeRecursively()) {
            qDebug().noquote() << QStringLiteral(
                                      "Windows update: could not sweep old downloads: %1")
                                      .arg(entry.absoluteFilePath());
            return;
        }
    }
}

} // namespace corvanta
