/*
 * Checks the conversion of UTF-16 text to UTF-8 and the splitting of a Windows command line into
 * arguments, first on tables of fixed inputs and then on the command line of the running process.
 * Rows run under their own ScopedCase name, so a failure can be traced to its input.
 */
#include "check.h"

#include "host/win/command_line.h"

#include <vector>

using corvanta::win::argumentsFromCommandLine;
using corvanta::win::commandLineArguments;
using corvanta::win::utf8FromUtf16;

namespace {

// Brackets around each item keep empty arguments visible: {"", "last"} gives "[<><last>]", while
// an empty list gives "[]".
std::string joined(const std::vector<std::string> &list)
{
    std::string text = "[";
    for (const std::string &item : list)
        text += "<" + item + ">";
    return text + "]";
}

} // namespace

WIN_TEST(convertsUtf16ToUtf8)
{
    // One unpaired surrogate empties the whole result, so "a\xD800z" is expected to lose its valid
    // letters too.
    const struct
    {
        const char *name;
        const wchar_t *input;
        std::string expected;
    } cases[] = {
        {"null", nullptr, ""},
        {"empty", L"", ""},
        {"ascii", L"--api-base", "--api-base"},
        {"bengali", L"\u09A2\u09BE\u0995\u09BE",
         "\xE0\xA6\xA2\xE0\xA6\xBE\xE0\xA6\x95\xE0\xA6\xBE"},
        {"surrogate pair", L"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
        {"unpaired high surrogate", L"a\xD800z", ""},
        {"unpaired low surrogate", L"\xDC00", ""},
    };
    for (const auto &c : cases) {
        corvanta::wintest::ScopedCase scope(c.name);
        CHECK_EQ(utf8FromUtf16(c.input), c.expected);
    }
}

WIN_TEST(convertsAtMostTheLongestCommandLine)
{
    // Longer than the 32767 characters a Windows command line can hold; the surplus must be cut
    // off, not make the conversion fail.
    const std::wstring longText(40000, L'a');
    CHECK_EQ(utf8FromUtf16(longText.c_str()), std::string(32767, 'a'));
}

WIN_TEST(splitsCommandLinesWithoutTheProgramName)
{
    // An argument that cannot be converted stays as an empty string, so that the ones after it
    // keep their positions.
    const struct
    {
        const char *name;
        const wchar_t *commandLine;
        std::vector<std::string> expected;
    } cases[] = {
        {"program only", L"corvanta.exe", {}},
        {"quoted blank", L"corvanta.exe first \"second arg\"", {"first", "second arg"}},
        {"quoted program path",
         L"\"C:\\Program Files\\Corvanta\\corvanta.exe\" --api-base x",
         {"--api-base", "x"}},
        {"escaped quote", L"corvanta.exe \"say \\\"hi\\\"\"", {"say \"hi\""}},
        {"empty argument kept", L"corvanta.exe \"\" last", {"", "last"}},
        {"unconvertible argument keeps its place",
         L"corvanta.exe one \xD800 three",
         {"one", "", "three"}},
    };
    for (const auto &c : cases) {
        corvanta::wintest::ScopedCase scope(c.name);
        const std::vector<std::string> arguments = argumentsFromCommandLine(c.commandLine);
        CHECK_EQ(joined(arguments), joined(c.expected));
    }
}

// The test is started with these arguments (see CorvantaWindowsTests.cmake), so this follows them
// from the Unix command line through the process's own UTF-16 command line.
WIN_TEST(readsTheProcessCommandLine)
{
    // The last argument is the Bengali word of the conversion table, as UTF-8 bytes.
    CHECK_EQ(joined(commandLineArguments()),
             joined({"first", "second arg", "\xE0\xA6\xA2\xE0\xA6\xBE\xE0\xA6\x95\xE0\xA6\xBE"}));
}
