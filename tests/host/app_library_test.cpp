/*
 * Checks how the application library is found and loaded: where its path points, which entry
 * functions come out of it and which paths are refused. This program refers to the same entry
 * functions itself, so it can compare the addresses loadAppEntry finds with its own. A failed load
 * shows as two null entries together with an error text.
 */
#include "host/app_library.h"

#include "core/platform/plugin_registry.h"

#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// The expected folder is built from the program's own directory, not the working directory, so the
// result does not depend on where the test is started.
TEST(AppLibraryTest, IsLookedForInTheDataFolderNextToTheProgram)
{
    const QString path = applicationLibraryPath();
    EXPECT_TRUE(QDir::isAbsolutePath(path));
    EXPECT_EQ(
        QFileInfo(path).dir().absolutePath(),
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("data")));
}

TEST(AppLibraryTest, ResolvesTheEntriesOfTheLibraryAtAnAbsolutePath)
{
    QLibrary library;
    QString error;
    const AppEntry entry =
        loadAppEntry(library, QString::fromUtf8(CORVANTA_TEST_APP_LIBRARY), error);
    // Equal addresses show that the loader reached the same loaded copy this program uses; a
    // second copy would have its functions elsewhere.
    EXPECT_EQ(entry.registerPlatformPlugins, &corvanta_register_platform_plugins);
    EXPECT_EQ(entry.createRoot, &corvanta_create_root);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
}

TEST(AppLibraryTest, RegistersTheFivePlatformPluginsInOrderOnce)
{
    const QStringList order = {QStringLiteral("audio_playback"),
                               QStringLiteral("network_connectivity"),
                               QStringLiteral("file_selection"), QStringLiteral("system_printing"),
                               QStringLiteral("url_launching")};
    corvanta_register_platform_plugins();
    EXPECT_EQ(platformPlugins().names(), order);
    // Registering again must leave the list as it is: appending once more would give ten names.
    corvanta_register_platform_plugins();
    EXPECT_EQ(platformPlugins().names(), order);
}

TEST(AppLibraryTest, RefusesRelativePathsAndReportsWhatFailed)
{
    // Both name the real library: a loader searching for them would find it.
    const QString relative = QDir::current().relativeFilePath(CORVANTA_TEST_APP_LIBRARY);
    const struct
    {
        const char *name;
        QString path;
    } cases[] = {
        {"relative path", relative},
        {"bare name", QFileInfo(CORVANTA_TEST_APP_LIBRARY).fileName()},
        {"missing file", QDir::temp().absoluteFilePath(QStringLiteral("no-such-library.so"))},
        {"library without the entries", QString::fromUtf8(CORVANTA_TEST_QT_CORE_LIBRARY)},
    };
    // The first two paths are refused for not being absolute. The other two are absolute and fail
    // later: one has no file, the other lacks the entries.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLibrary library;
        QString error;
        const AppEntry entry = loadAppEntry(library, c.path, error);
        EXPECT_EQ(entry.registerPlatformPlugins, nullptr);
        EXPECT_EQ(entry.createRoot, nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace corvanta
