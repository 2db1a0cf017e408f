#pragma once

#include <string>
#include <vector>

namespace corvanta::win {

// UTF-8 from UTF-16. A null input, an empty one and one that is not valid UTF-16 (an unpaired
// surrogate) all give an empty text.
std::string utf8FromUtf16(const wchar_t *text);

// The arguments of a command line as UTF-8, without the program name. An argument that cannot be
// converted becomes an empty text in its place, so the others keep their positions. A command
// line that cannot be split gives no arguments.
std::vector<std::string> argumentsFromCommandLine(const wchar_t *commandLine);

// The arguments this process was started with, as above.
std::vector<std::string> commandLineArguments();

} // namespace corvanta::win
