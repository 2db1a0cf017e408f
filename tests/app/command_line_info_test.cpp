/*
 * Checks commandLineInformation against a table of argument lists, each naming the start of the
 * expected text or null for no answer. The rows show that an option counts after other arguments,
 * but not after "--" nor as the beginning of a longer word.
 */
#include "app/command_line_info.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvanta {
namespace {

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
        SCOPED_TRACE(entry.arguments.empty() ? "(none)" : entry.arguments.back());
        // The list holds no program name and no closing null, so the count alone bounds it.
        const std::optional<std::string> text =
            commandLineInformation(int(entry.arguments.size()), entry.arguments.data());
        if (entry.startsWith == nullptr) {
            EXPECT_FALSE(text);
            continue;
        }
        ASSERT_TRUE(text);
        EXPECT_EQ(text->rfind(entry.startsWith, 0), 0u) << *text;
    }
}

} // namespace
} // namespace corvanta
