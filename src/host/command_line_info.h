#pragma once

#include <optional>
#include <string>

namespace corvanta {

// The text that "--help" or "--version" (also "-h", "-v") asks for, or nothing when the arguments
// ask for neither. Answered before the toolkit starts, so that it needs no display.
std::optional<std::string> commandLineInformation(int argc, const char *const *argv);

} // namespace corvanta
