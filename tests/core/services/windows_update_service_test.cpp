/*
 * Runs the update service end to end against a fake HTTP backend, a temporary folder and a
 * launcher that only records what it is told. A test first registers the backend's answers, then
 * calls service(), which builds a new service over the shared backend, folder and launcher, and
 * awaits its result. What counts afterwards is read from those shared objects: the requests the
 * backend saw, the folders left on disk, and the program, switches and exit code the launcher
 * noted. The failure cases look at the same places to show that nothing was fetched, kept or
 * started.
 */
#include "core/network/api_exception.h"
#include "core/services/update_launcher.h"
#include "core/services/windows_update_service.h"
#include "fake_backend/fake_backend.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;

namespace {

// Records the installer start and the exit instead of doing either.
class RecordingLauncher final : public UpdateLauncher
{
public:
    // Reads the file during the call, so bytesAtStart shows what was on disk at the moment of the
    // start, not what was there later. A file that cannot be opened leaves it empty.
    void startInstaller(const QString &installer, const QStringList &switches) override
    {
        program = installer;
        arguments = switches;
        QFile file(installer);
        if (file.open(QIODevice::ReadOnly))
            bytesAtStart = file.readAll();
    }
    void exitApplication(int code) override { exitCode = code; }

    QString program;
    QStringList arguments;
    QByteArray bytesAtStart;
    // Empty until an exit is requested, which keeps "no exit" apart from an exit with code 0.
    std::optional<int> exitCode;
};

// 300,002 bytes. The size and digest in update() are computed from it, so changing the content
// here keeps them in step.
const QByteArray kInstaller = QByteArray("MZ") + QByteArray(300'000, 'x');

class WindowsUpdateServiceTest : public ::testing::Test
{
protected:
    WindowsUpdateServiceTest()
    {
        _backend.on("GET", "/files/setup.exe",
                    FakeResponse{200, kInstaller, "application/octet-stream", {}});
    }

    // Each call replaces the previous service, so a reference from an earlier call must not be
    // used again. The default build 100 is one below the 101 that the manifests here offer.
    WindowsUpdateService &service(const QString &build = "100")
    {
        _service = std::make_unique<WindowsUpdateService>(
            WindowsUpdateSettings{_backend.baseUrl(), build, _temp.path()}, _launcher);
        return *_service;
    }

    // Describes the installer the backend really serves. Passing another size makes the size wrong
    // while the digest stays right.
    WindowsUpdate update(qint64 size = kInstaller.size()) const
    {
        return {"2.0", QUrl(_backend.baseUrl().toString() + "/files/setup.exe"),
                QCryptographicHash::hash(kInstaller, QCryptographicHash::Sha256).toHex(), size};
    }

    void serveManifest(const QByteArray &body, int status = 200)
    {
        _backend.on("GET", "/downloads/windows/latest.json", FakeResponse::json(body, status));
    }

    QStringList updateFolders() const
    {
        return QDir(_temp.path()).entryList({"corvanta-update-*"}, QDir::Dirs);
    }

    // Members are destroyed in reverse order, so _service goes before the launcher, folder and
    // backend it was built with. Keep it last.
    fake::FakeBackend _backend;
    QTemporaryDir _temp;
    RecordingLauncher _launcher;
    std::unique_ptr<WindowsUpdateService> _service;
};

TEST_F(WindowsUpdateServiceTest, ChecksTheManifestOverTheWire)
{
    // The manifest is assembled from this value, so the comparison below covers each field of it
    // after a trip through JSON.
    const WindowsUpdate offered = update();
    const QByteArray good = R"({"build":101,"version":"2.0","installers":{"x64":{"url":")" +
                            offered.url.toEncoded() + R"(","sha256":")" + offered.sha256.toUtf8() +
                            R"(","size":)" + QByteArray::number(offered.size) + "}}}";
    serveManifest(good);
    EXPECT_EQ(await(service().check()), offered);
    const auto sent = _backend.requestsTo("GET", "/downloads/windows/latest.json");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(sent[0].header("authorization"));

    // A null failure means that only the exception type matters: "{" is broken JSON, and its
    // message is not fixed here. A body of blanks counts as empty.
    const struct
    {
        QByteArray body;
        const char *failure;
    } bad[] = {{"", "empty manifest"}, {"  \n", "empty manifest"}, {"{", nullptr}};
    for (const auto &c : bad) {
        SCOPED_TRACE(c.body.toStdString());
        serveManifest(c.body);
        try {
            await(service().check());
            ADD_FAILURE() << "the manifest was taken";
        } catch (const UpdateManifestError &error) {
            if (c.failure) {
                EXPECT_EQ(QString(error.what()), QString(c.failure));
            }
        }
    }

    // An HTTP error surfaces as ApiException with its status, not as a manifest error, so callers
    // can tell the two apart.
    serveManifest(R"({"code":"NOT_FOUND","message":"no"})", 404);
    try {
        await(service().check());
        ADD_FAILURE() << "a missing manifest was taken";
    } catch (const ApiException &error) {
        EXPECT_EQ(error.statusCode(), 404);
    }
}

TEST_F(WindowsUpdateServiceTest, AnUnreadableBuildNumberSkipsTheCheck)
{
    // Build 101 would count as newer, so a nullopt can only come from the program's own build
    // text. The text must be a positive number as a whole: "12b" is not read as 12.
    serveManifest(R"({"build":101,"version":"2.0"})");
    for (const char *build : {"", "abc", "0", "-3", "12b"}) {
        SCOPED_TRACE(build);
        EXPECT_EQ(await(service(build).check()), std::nullopt);
    }
    // The build is judged before anything is sent.
    EXPECT_TRUE(_backend.requests().isEmpty());
}

TEST_F(WindowsUpdateServiceTest, ACheckSweepsOldUpdateFoldersButNothingElse)
{
    QDir temp(_temp.path());
    ASSERT_TRUE(temp.mkpath("corvanta-update-old/nested"));
    ASSERT_TRUE(temp.mkpath("other"));
    QTemporaryDir outside;
    QFile keep(outside.filePath("keep.txt"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    // The link's name matches the sweep's pattern but its target lies outside. A sweep that
    // followed it would delete keep.txt.
    ASSERT_TRUE(QFile::link(outside.path(), temp.filePath("corvanta-update-link")));
    // The same build as the running one: the sweep happens even when there is nothing to offer.
    serveManifest(R"({"build":100,"version":"1.0"})");

    EXPECT_EQ(await(service().check()), std::nullopt);
    EXPECT_FALSE(temp.exists("corvanta-update-old"));
    EXPECT_TRUE(temp.exists("other"));
    EXPECT_TRUE(QFile::exists(outside.filePath("keep.txt")));
}

TEST_F(WindowsUpdateServiceTest, AVerifiedInstallerIsStartedUnattendedAndTheProgramEnds)
{
    QList<double> progress;
    await(service().downloadAndInstall(update(), [&](double share) { progress.append(share); }));

    // The folder has to outlive the call, since the installer and its log are in it; a later check
    // sweeps it. The assertion also guards first() against an empty list.
    ASSERT_EQ(updateFolders().size(), 1);
    const QString folder = _temp.filePath(updateFolders().first());
    EXPECT_EQ(_launcher.program, QDir::toNativeSeparators(folder + "/corvanta-setup.exe"));
    EXPECT_EQ(
        _launcher.arguments,
        (QStringList{"/SILENT", "/SUPPRESSMSGBOXES", "/NORESTART", "/CLOSEAPPLICATIONS",
                     "/relaunch=1", "/LOG=" + QDir::toNativeSeparators(folder + "/install.log")}));
    // Equal bytes show that the download was complete and written out before the launcher was
    // called.
    EXPECT_EQ(_launcher.bytesAtStart, kInstaller);
    EXPECT_EQ(_launcher.exitCode, 0);
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_DOUBLE_EQ(progress.last(), 1.0);
}

TEST_F(WindowsUpdateServiceTest, AnInstallerThatFailsVerificationIsDeletedAndNeverStarted)
{
    // Well formed and with the right size, so only the digest comparison can reject it.
    WindowsUpdate otherDigest = update();
    otherDigest.sha256 = QString(64, 'b');
    // The first case claims one byte too many and expects "size 300002, expected 300003".
    const struct
    {
        WindowsUpdate update;
        QString message;
    } cases[] = {
        {update(kInstaller.size() + 1),
         QString("size %1, expected %2").arg(kInstaller.size()).arg(kInstaller.size() + 1)},
        {otherDigest, "sha256 mismatch"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        try {
            await(service().downloadAndInstall(c.update, {}));
            ADD_FAILURE() << "installed";
        } catch (const WindowsUpdateVerificationException &error) {
            EXPECT_EQ(error.message(), c.message);
        }
        // The folder itself may stay behind, but it must be empty.
        for (const QString &folder : updateFolders())
            EXPECT_TRUE(QDir(_temp.filePath(folder)).isEmpty()) << folder.toStdString();
    }
    EXPECT_TRUE(_launcher.program.isEmpty());
    EXPECT_FALSE(_launcher.exitCode);
}

TEST_F(WindowsUpdateServiceTest, DownloadsOnlyFromTheDownloadLocation)
{
    // Same port but another loopback host, so a request would be conceivable. The refusal must
    // come before any request and before a folder is created.
    WindowsUpdate elsewhere = update();
    elsewhere.url =
        QUrl("http://127.0.0.2:" + QString::number(_backend.port()) + "/api/files/setup.exe");
    EXPECT_THROW(await(service().downloadAndInstall(elsewhere, {})), UpdateManifestError);
    EXPECT_TRUE(_backend.requests().isEmpty());
    EXPECT_TRUE(updateFolders().isEmpty());

    // A plain http location on a named host is already refused by the constructor.
    EXPECT_THROW(WindowsUpdateService({QUrl("http://dl.shop.test"), "1", _temp.path()}, _launcher),
                 std::invalid_argument);
}

TEST_F(WindowsUpdateServiceTest, AFailedDownloadStartsNothing)
{
    // The fixture has registered the same path with the good installer; the test relies on this
    // later answer replacing it.
    _backend.on("GET", "/files/setup.exe", FakeResponse::error(404, "NOT_FOUND", "gone"));
    EXPECT_THROW(await(service().downloadAndInstall(update(), {})), ApiException);
    EXPECT_TRUE(_launcher.program.isEmpty());
    EXPECT_FALSE(_launcher.exitCode);
}

#ifndef _WIN32
// Built only where the refusal is expected; on Windows the launcher is meant to start the program.
TEST(SystemUpdateLauncher, RefusesToStartInstallersOutsideWindows)
{
    SystemUpdateLauncher launcher;
    EXPECT_THROW(launcher.startInstaller("/bin/true", {}), std::runtime_error);
}
#endif

} // namespace
