#include "features/support/utils/support_diagnostics.h"

#include "support/error_log_capture.h"
#include "support/qt_printers.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

// The version that a ticket names carries the build number after a "+"; none is reported.
TEST(SupportDiagnostics, AppVersionCarriesTheBuildNumber)
{
    const QString before = QCoreApplication::applicationVersion();
    const struct
    {
        const char *platform;
        const char *sent;
        bool reported;
    } cases[] = {
        // Windows reads the version block's four numbers.
        {"1.0.2.24", "1.0.2+24", false},
        {"1.0.2+24", "1.0.2+24", false},
        {"", "unknown", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.platform);
        const ErrorLogCapture log;
        QCoreApplication::setApplicationVersion(QString::fromLatin1(c.platform));
        EXPECT_EQ(supportDiagnostics().value(QStringLiteral("appVersion")),
                  QString::fromLatin1(c.sent));
        EXPECT_EQ(!log.lines().isEmpty(), c.reported);
    }
    QCoreApplication::setApplicationVersion(before);
}
