/*
 * Checks which arguments are answered with a text. A table of argument lists goes straight to
 * commandLineInformation, and the built host program is then run to see that the text reaches
 * standard output with exit code 0.
 */
#include "host/command_line_info.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <vector>

namespace corvanta {
namespace {

// Puts the program name in front, so the cases list only what a user would type: {"-v"} is passed
// on as {"corvanta", "-v"} with a count of 2. No null pointer follows the last argument; the count
// alone marks the end.
std::optional<std::string> informationFor(std::vector<const char *> arguments)
{
    arguments.insert(arguments.begin(), "corvanta");
    return commandLineInformation(int(arguments.size()), arguments.data());
}

TEST(CommandLineInformation, AnswersHelpAndVersionOnly)
{
    const struct
    {
        std::vector<const char *> arguments;
        const char *startsWith; // nullptr: no information asked for
    } cases[] = {
        {{}, nullptr},
        {{"--api-base", "http://127.0.0.1:1/api"}, nullptr},
        {{"--help"}, "Usage: corvanta"},
        {{"-h"}, "Usage: corvanta"},
        {{"--api-base", "http://127.0.0.1:1/api", "--version"}, "corvanta "},
        {{"-v"}, "corvanta "},
        {{"--", "--help"}, nullptr},
        {{"--helpful"}, nullptr},
    };
    for (const auto &entry : cases) {
        // back() must not be called on an empty vector, hence the separate label.
        SCOPED_TRACE(entry.arguments.empty() ? "(none)" : entry.arguments.back());
        const std::optional<std::string> text = informationFor(entry.arguments);
        if (entry.startsWith == nullptr) {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text);
        // Searching backwards from position 0 can only match at the very start, so this is a
        // prefix test.
        EXPECT_EQ(text->rfind(entry.startsWith, 0), 0u) << *text;
    }
}

TEST(CommandLineInformation, ProgramPrintsHelpWithoutADisplay)
{
    // Without these variables the program finds no display and no inherited platform choice, so an
    // answer that needed a window system would fail here.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    for (const char *argument : {"--help", "--version"}) {
        SCOPED_TRACE(argument);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(CORVANTA_TEST_HOST_PROGRAM), {QString::fromLatin1(argument)});
        ASSERT_TRUE(program.waitForFinished(30000));
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
        const QByteArray output = program.readAllStandardOutput();
        // Either text is accepted for either argument; the table above ties each option to its
        // own. The version must begin with 0, so a move to 1.0 has to change this line.
        EXPECT_TRUE(output.startsWith("Usage: corvanta") || output.startsWith("corvanta 0."))
            << output.toStdString();
    }
}

} // namespace
} // namespace corvanta
