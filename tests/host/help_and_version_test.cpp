#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace corvanta {
namespace {

// The host passes "--help" and "--version" on like any argument; the application library answers
// them, prints nothing else, shows no window and ends the run with 0.
TEST(CommandLineInformation, TheApplicationAnswersHelpAndVersion)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const char *argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CORVANTA_TEST_HOST_PROGRAM), {QString::fromLatin1(argument)});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QByteArray output = program.readAllStandardOutput();
        EXPECT_TRUE(output.startsWith("Usage: corvanta") || output.startsWith("corvanta 0."))
            << output.toStdString();
    }
}

} // namespace
} // namespace corvanta
