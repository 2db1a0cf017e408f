/*
 * Scans the raw arguments for a help or version request and returns the finished text, leaving the
 * printing and exiting to the caller. It needs no toolkit objects, just the argument array.
 */
#include "app/command_line_info.h"

#include <string_view>

namespace corvanta {

namespace {

constexpr std::string_view kUsage =
    "Usage: corvanta [--api-base URL] [toolkit options]\n"
    "\n"
    "Corvanta, the point-of-sale and shop-management client.\n"
    "\n"
    "Options:\n"
    "  --api-base URL   the shop backend's address (https, or http on a loopback address);\n"
    "                   else the environment variable CORVANTA_API_BASE, else the saved\n"
    "                   preference \"api_base_url\"\n"
    "  -h, --help       print this help and exit\n"
    "  -v, --version    print the version and exit\n"
    "\n"
    "Errors are logged to errors.log in the program's data folder.\n";

} // namespace

std::optional<std::string> commandLineInformation(int argc, const char *const *argv)
{
    // Starts at 0 because the array comes without the program name. The first match wins: "-v
    // --help" gives the version, while "-- --help" stops at the separator and gives nullopt.
    for (int index = 0; index < argc; ++index) {
        const std::string_view argument = argv[index];
        // What follows "--" belongs to no option.
        if (argument == "--")
            break;
        if (argument == "--help" || argument == "-h")
            return std::string(kUsage);
        if (argument == "--version" || argument == "-v")
            return std::string("corvanta ") + CORVANTA_VERSION + "\n";
    }
    return std::nullopt;
}

} // namespace corvanta
