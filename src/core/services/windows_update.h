#pragma once

#include "domain/json.h"

#include <QString>
#include <QUrl>

#include <optional>
#include <stdexcept>

namespace corvanta {

// A newer build offered by the update manifest, for this machine's installer.
struct WindowsUpdate
{
    QString version;
    QUrl url;
    // Lower-case hexadecimal.
    QString sha256;
    qint64 size = 0;

    friend bool operator==(const WindowsUpdate &, const WindowsUpdate &) = default;
};

// An update manifest that breaks one of its rules; the message names the first one.
class UpdateManifestError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// A downloaded installer that is not the one the manifest describes.
class WindowsUpdateVerificationException : public std::runtime_error
{
public:
    explicit WindowsUpdateVerificationException(const QString &message);
    const QString &message() const { return _message; }

private:
    QString _message;
};

// The update the manifest offers for the architecture ("x64"), or nothing when this build is
// already as new. Installers are only taken from the download location: its scheme, host and port,
// with a path that ends in ".exe". Throws UpdateManifestError.
std::optional<WindowsUpdate> parseFeed(const JsonValue &manifest, const QString &architecture,
                                       qint64 currentBuild, const QUrl &downloadLocation);

// Whether parseFeed would take the address for an installer.
bool isAllowedInstallerUrl(const QUrl &url, const QUrl &downloadLocation);

// Throws WindowsUpdateVerificationException when the file's size or SHA-256 digest differs from
// the update's (the size is checked first), std::runtime_error when it cannot be read.
void verifyInstaller(const QString &file, const WindowsUpdate &update);

// The share of the download received so far, 0 to 1; measured against the update's size while
// the server does not say how large the download is.
double downloadFraction(qint64 received, qint64 total, qint64 expectedSize);

} // namespace corvanta
