#include "host/app_library.h"

#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

TEST(AppLibraryTest, IsLookedForInTheDataFolderNextToTheProgram)
{
    const QString path = applicationLibraryPath();
    EXPECT_TRUE(QDir::isAbsolutePath(path));
    EXPECT_EQ(
        QFileInfo(path).dir().absolutePath(),
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("data")));
}

TEST(AppLibraryTest, ResolvesTheEntryOfTheLibraryAtAnAbsolutePath)
{
    QLibrary library;
    QString error;
    const CreateRootFunction entry =
        loadCreateRoot(library, QString::fromUtf8(CORVANTA_TEST_APP_LIBRARY), error);
    EXPECT_EQ(entry, &corvanta_create_root);
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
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
        {"library without the entry", QString::fromUtf8(CORVANTA_TEST_QT_CORE_LIBRARY)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QLibrary library;
        QString error;
        EXPECT_EQ(loadCreateRoot(library, c.path, error), nullptr);
        EXPECT_FALSE(error.isEmpty());
    }
}

} // namespace
} // namespace corvanta
