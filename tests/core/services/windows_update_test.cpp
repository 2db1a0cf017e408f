/*
 * Exercises the parts of the update logic that need no network: reading the manifest, verifying a
 * downloaded file and turning byte counts into a progress share. Manifests are put together from
 * JSON fragments by feed() and installer(), so that one field at a time can be spoiled, and
 * parseFeed then compares them with build 100 and one download location. Verification works on a
 * small real file. The exact error texts are part of what is tested, so rewording a message means
 * changing the tables here.
 */
#include "core/services/windows_update.h"

#include "support/qt_printers.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

const QUrl kLocation("https://dl.shop.test");
// Has the right form for a digest, 64 lower-case hex digits, without being the digest of the file
// used below.
const QString kSha(64, QChar('a'));

// Both arguments are pasted in as raw JSON, so a caller can pass a build as text or as a fraction.
QString feed(const QString &installer, const QString &build = "101")
{
    return R"({"build":)" + build + R"(,"version":"2.0","installers":{"x64":)" + installer + "}}";
}

// The arguments are raw JSON too: strings must bring their own quotes, which lets a case put a
// number where a text belongs and the reverse.
QString installer(const QString &url, const QString &sha = '"' + kSha + '"',
                  const QString &size = "2048")
{
    return R"({"url":)" + url + R"(,"sha256":)" + sha + R"(,"size":)" + size + "}";
}

TEST(WindowsUpdateFeed, OffersANewerBuildOnlyFromTheDownloadLocation)
{
    // The upper-case extension shows that .exe is matched without regard to case.
    const QString good = installer(R"("https://dl.shop.test/win/Setup-2.0.EXE")");
    // Installers matter only for a newer build: build 100 without any reads fine and offers
    // nothing. "101.0" is refused although its value is whole. The other host and the other port
    // both begin with the text of the allowed location, so comparing prefixes would let them
    // through. The digest with a line break is 64 good digits plus an escaped newline, which a
    // loose end-of-line match would accept.
    const struct
    {
        const char *name;
        QString manifest;
        QString failure; // empty when the feed reads
        bool offered;
    } cases[] = {
        {"newer build", feed(good), {}, true},
        {"same build, no installers", R"({"build":100,"version":"1.9"})", {}, false},
        {"older build", feed(good, "99"), {}, false},
        {"not an object", "[1]", "manifest is not a JSON object", false},
        {"build as text", feed(good, R"("101")"), "manifest build is not a positive integer",
         false},
        {"build with a fraction", feed(good, "101.0"), "manifest build is not a positive integer",
         false},
        {"build zero", feed(good, "0"), "manifest build is not a positive integer", false},
        {"empty version", R"({"build":101,"version":""})", "manifest version is missing", false},
        {"no installers", R"({"build":101,"version":"2.0","installers":[]})",
         "manifest has no installers", false},
        {"no x64 installer", R"({"build":101,"version":"2.0","installers":{"arm64":{}}})",
         "manifest has no x64 installer", false},
        {"plain http", feed(installer(R"("http://dl.shop.test/a.exe")")),
         "installer url is not allowed: http://dl.shop.test/a.exe", false},
        {"another host", feed(installer(R"("https://dl.shop.test.evil/a.exe")")),
         "installer url is not allowed: https://dl.shop.test.evil/a.exe", false},
        {"another port", feed(installer(R"("https://dl.shop.test:8443/a.exe")")),
         "installer url is not allowed: https://dl.shop.test:8443/a.exe", false},
        {"not an .exe", feed(installer(R"("https://dl.shop.test/a.msi")")),
         "installer url is not allowed: https://dl.shop.test/a.msi", false},
        {"relative", feed(installer(R"("/a.exe")")), "installer url is not allowed: /a.exe", false},
        {"url not a text", feed(installer("5")), "installer url is not allowed: 5", false},
        {"upper-case digest",
         feed(installer(R"("https://dl.shop.test/a.exe")", '"' + kSha.toUpper() + '"')),
         "installer sha256 is not 64 hex digits", false},
        {"short digest",
         feed(installer(R"("https://dl.shop.test/a.exe")", '"' + kSha.left(63) + '"')),
         "installer sha256 is not 64 hex digits", false},
        {"digest with a line break",
         feed(installer(R"("https://dl.shop.test/a.exe")", '"' + kSha + R"(\n")")),
         "installer sha256 is not 64 hex digits", false},
        {"size zero", feed(installer(R"("https://dl.shop.test/a.exe")", '"' + kSha + '"', "0")),
         "installer size is not a positive integer", false},
        {"size as text",
         feed(installer(R"("https://dl.shop.test/a.exe")", '"' + kSha + '"', R"("9")")),
         "installer size is not a positive integer", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Parsed outside the try block, so each case must be valid JSON; even "[1]" is, and it is
        // parseFeed that rejects it.
        const JsonValue manifest = parseJson(c.manifest.toUtf8());
        try {
            const auto update = parseFeed(manifest, "x64", 100, kLocation);
            // Getting here means the feed was read, so a case that names a failure fails at this
            // point.
            EXPECT_TRUE(c.failure.isEmpty());
            ASSERT_EQ(update.has_value(), c.offered);
            if (update) {
                EXPECT_EQ(*update,
                          (WindowsUpdate{"2.0", QUrl("https://dl.shop.test/win/Setup-2.0.EXE"),
                                         kSha, 2048}));
            }
        } catch (const UpdateManifestError &error) {
            EXPECT_EQ(QString(error.what()), c.failure);
        }
    }
}

TEST(WindowsUpdateFeed, VerificationChecksTheSizeFirstThenTheDigest)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("setup.exe");
    // 18 bytes, the number the size message below reports.
    const QByteArray bytes = "MZ installer bytes";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing flushes the bytes to disk before verifyInstaller opens the file by its path.
    file.close();
    const QString sha = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();

    EXPECT_NO_THROW(verifyInstaller(path, {"2.0", {}, sha, bytes.size()}));
    // The first case has both a wrong size and a wrong digest, and only the size is reported,
    // which proves the order. The second has the right size, so the digest decides.
    const struct
    {
        WindowsUpdate update;
        const char *message;
    } cases[] = {
        {{"2.0", {}, kSha, bytes.size() + 1}, "size 18, expected 19"},
        {{"2.0", {}, kSha, bytes.size()}, "sha256 mismatch"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            verifyInstaller(path, c.update);
            ADD_FAILURE() << "verified";
        } catch (const WindowsUpdateVerificationException &error) {
            EXPECT_EQ(error.message(), QString(c.message));
            // what() puts the class name in front, while message() is the bare text.
            EXPECT_EQ(QString(error.what()),
                      QString("WindowsUpdateVerificationException: ") + c.message);
        }
    }
}

TEST(WindowsUpdateFeed, ProgressIsMeasuredAgainstTheManifestSizeWhileTheTotalIsUnknown)
{
    // The manifest size is 100 in each case. With a known total, 50 of 200 gives 0.25; with -1 or
    // 0 the total counts as unknown, and 50 of 100 gives 0.5. The result is capped at 1.0, as for
    // 150 of 100 or 250 of 200.
    const struct
    {
        qint64 received;
        qint64 total;
        double fraction;
    } cases[] = {
        {50, 200, 0.25}, {50, -1, 0.5}, {50, 0, 0.5}, {150, -1, 1.0}, {250, 200, 1.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.total);
        EXPECT_DOUBLE_EQ(downloadFraction(c.received, c.total, 100), c.fraction);
    }
}

} // namespace
