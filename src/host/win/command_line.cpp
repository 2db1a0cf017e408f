/*
 * Turns the process's UTF-16 command line into UTF-8 arguments: commandLineArguments passes the
 * raw line to argumentsFromCommandLine, which splits it and converts each piece after the first
 * with utf8FromUtf16.
 */
#include "host/win/command_line.h"

#include <windows.h>

#include <shellapi.h>

#include <cwchar>

namespace corvanta::win {

namespace {

// The longest command line Windows accepts, so no single argument can be longer.
constexpr std::size_t kMaxUnits = 32767;

} // namespace

std::string utf8FromUtf16(const wchar_t *text)
{
    if (text == nullptr)
        return {};
    const int units = static_cast<int>(wcsnlen(text, kMaxUnits));
    // With an explicit length the size counts no terminator, so the string holds just the
    // converted bytes. An empty text gives 0 and ends at the check below.
    const int size = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, nullptr, 0,
                                         nullptr, nullptr);
    if (size <= 0)
        return {};
    std::string utf8(static_cast<std::size_t>(size), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, units, utf8.data(), size, nullptr,
                            nullptr) == 0)
        return {};
    return utf8;
}

std::vector<std::string> argumentsFromCommandLine(const wchar_t *commandLine)
{
    int count = 0;
    wchar_t **split = CommandLineToArgvW(commandLine, &count);
    if (split == nullptr)
        return {};
    std::vector<std::string> arguments;
    for (int i = 1; i < count; ++i)
        arguments.push_back(utf8FromUtf16(split[i]));
    // The array and its strings are one block, released by this single call.
    LocalFree(split);
    return arguments;
}

std::vector<std::string> commandLineArguments()
{
    return argumentsFromCommandLine(GetCommandLineW());
}

} // namespace corvanta::win
