#include "core/platform/app_version.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

// The build number is what the update check compares, so it is read from either form.
TEST(AppVersionTest, SplitsTheVersionFromItsBuildNumber)
{
    const struct
    {
        const char *platform;
        const char *version;
        const char *build;
    } cases[] = {
        {"1.0.2.24", "1.0.2", "24"},
        {"1.0.2+24", "1.0.2", "24"},
        {"1.0.2", "1.0.2", ""},
        {"", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.platform);
        const AppVersion read = appVersionOf(QString::fromLatin1(c.platform));
        EXPECT_EQ(read.version, QString::fromLatin1(c.version));
        EXPECT_EQ(read.build, QString::fromLatin1(c.build));
    }
}
