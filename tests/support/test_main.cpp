#include "core/observability/error_reporter.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    // Screens are tested through real widgets, without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The errors tests provoke are logged for this run only, not in the user's data folder.
    const QTemporaryDir errorLogDir;
    corvanta::ErrorReporter::setLogPath(errorLogDir.filePath(QStringLiteral("errors.log")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
