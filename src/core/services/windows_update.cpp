/*
 * Decides whether an update manifest offers a newer installer and whether a downloaded file is
 * that installer. parseFeed validates the manifest step by step and yields a WindowsUpdate, whose
 * size and digest verifyInstaller later compares with the file on disk. The address rule is a
 * separate function, so it can be applied again just before a download. Nothing here touches the
 * network or keeps state.
 */
#include "core/services/windows_update.h"

#include <QCryptographicHash>
#include <QFile>

#include <algorithm>

namespace corvanta {

namespace {

// Renders a refused value for an error message: text as it is, a missing value as "null", anything
// else as JSON.
QString valueText(const JsonValue &value)
{
    if (value.isString())
        return value.toString();
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("null");
    return QString::fromUtf8(toJsonBytes(value));
}

bool isPositiveInteger(const JsonValue &value)
{
    return value.isInteger() && value.toInteger() > 0;
}

// Upper-case digits are refused because verifyInstaller compares the text directly with toHex(),
// which writes lower case.
bool isLowerHexDigest(const JsonValue &value)
{
    const QString text = value.toString();
    return value.isString() && text.size() == 64 &&
           std::all_of(text.begin(), text.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

// Fills in the scheme's usual port, so an https address without a port equals one that states 443.
int defaultPort(const QUrl &url)
{
    return url.port(url.scheme() == QLatin1String("https") ? 443 : 80);
}

// Never returns, so the checks in parseFeed need no return of their own and the code after each
// may rely on it having passed.
[[noreturn]] void fail(const QString &message)
{
    throw UpdateManifestError(message.toStdString());
}

} // namespace

// what() carries the type name as a prefix, while message() keeps the bare text.
WindowsUpdateVerificationException::WindowsUpdateVerificationException(const QString &message)
    : std::runtime_error("WindowsUpdateVerificationException: " + message.toStdString())
    , _message(message)
{}

// Only the path is tested for the ending, in any letter case: "Setup.EXE" passes, but ".exe" in
// the query alone does not.
bool isAllowedInstallerUrl(const QUrl &url, const QUrl &downloadLocation)
{
    return url.isValid() && !url.isRelative() && url.scheme() == downloadLocation.scheme() &&
           url.host() == downloadLocation.host() &&
           defaultPort(url) == defaultPort(downloadLocation) &&
           url.path().toLower().endsWith(QLatin1String(".exe"));
}

std::optional<WindowsUpdate> parseFeed(const JsonValue &manifest, const QString &architecture,
                                       qint64 currentBuild, const QUrl &downloadLocation)
{
    if (!manifest.isMap())
        fail(QStringLiteral("manifest is not a JSON object"));
    const JsonObject feed = manifest.toMap();
    const JsonValue build = feed.value(QLatin1String("build"));
    if (!isPositiveInteger(build))
        fail(QStringLiteral("manifest build is not a positive integer"));
    const JsonValue version = feed.value(QLatin1String("version"));
    if (!version.isString() || version.toString().isEmpty())
        fail(QStringLiteral("manifest version is missing"));
    // Build and version are checked even when nothing newer is offered, but the installers only
    // past this point. With current build 42, a manifest build of 42 or 41 ends here and 43 goes
    // on.
    if (currentBuild >= build.toInteger())
        return std::nullopt;

    const JsonValue installers = feed.value(QLatin1String("installers"));
    if (!installers.isMap())
        fail(QStringLiteral("manifest has no installers"));
    const JsonValue entry = installers.toMap().value(architecture);
    if (!entry.isMap())
        fail(QStringLiteral("manifest has no ") + architecture + QStringLiteral(" installer"));
    const JsonObject installer = entry.toMap();

    const JsonValue url = installer.value(QLatin1String("url"));
    // Strict parsing leaves a malformed address invalid instead of repairing it, and
    // isAllowedInstallerUrl then refuses it.
    const QUrl address(url.toString(), QUrl::StrictMode);
    if (!url.isString() || !isAllowedInstallerUrl(address, downloadLocation))
        fail(QStringLiteral("installer url is not allowed: ") + valueText(url));
    const JsonValue sha256 = installer.value(QLatin1String("sha256"));
    if (!isLowerHexDigest(sha256))
        fail(QStringLiteral("installer sha256 is not 64 hex digits"));
    const JsonValue size = installer.value(QLatin1String("size"));
    if (!isPositiveInteger(size))
        fail(QStringLiteral("installer size is not a positive integer"));
    return WindowsUpdate{version.toString(), address, sha256.toString(), size.toInteger()};
}

void verifyInstaller(const QString &file, const WindowsUpdate &update)
{
    QFile installer(file);
    if (!installer.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the installer: " +
                                 installer.errorString().toStdString());
    // Comparing sizes is cheap and spares hashing a file that is cut short or too long.
    if (installer.size() != update.size) {
        throw WindowsUpdateVerificationException(
            QStringLiteral("size ") + QString::number(installer.size()) +
            QStringLiteral(", expected ") + QString::number(update.size));
    }
    // The digest reads from the open file itself, so the installer need not be loaded into memory
    // whole.
    QCryptographicHash digest(QCryptographicHash::Sha256);
    if (!digest.addData(&installer))
        throw std::runtime_error("cannot read the installer: " +
                                 installer.errorString().toStdString());
    if (QString::fromLatin1(digest.result().toHex()) != update.sha256)
        throw WindowsUpdateVerificationException(QStringLiteral("sha256 mismatch"));
}

double downloadFraction(qint64 received, qint64 total, qint64 expectedSize)
{
    // A total below 1 means the size is unknown. With 50 received, total -1 and an expected size
    // of 200 the result is 0.25; if neither size is known it is 0, which also avoids dividing by
    // zero.
    const qint64 whole = total < 1 ? expectedSize : total;
    if (whole < 1)
        return 0;
    // More bytes than expected, such as 250 of 200, still give 1.
    return std::clamp(double(received) / double(whole), 0.0, 1.0);
}

} // namespace corvanta
