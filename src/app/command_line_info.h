#pragma once

#include <optional>
#include <string>

namespace corvanta {

// The text that "--help" or "--version" (also "-h", "-v") asks for, or nothing when the arguments
// (without the program name) ask for neither.
std::optional<std::string> commandLineInformation(int argc, const char *const *argv);

} // namespace corvanta
