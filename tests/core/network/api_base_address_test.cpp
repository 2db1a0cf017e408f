/*
 * Checks which addresses may serve as the API base and which source wins when several name one. An
 * accepted address comes back normalised, a refused one throws std::invalid_argument. The second
 * test adds the sources from weakest to strongest, so each step shows the new one winning.
 */
#include "core/network/api_base_address.h"
#include "core/platform/preferences.h"

#include "support/qt_printers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(ApiBaseAddress, AcceptsHttpsAndPlainHttpOnlyOnLoopback)
{
    const struct
    {
        const char *address;
        const char *want; // empty: refused
    } cases[] = {
        {"https://shop.example/api", "https://shop.example/api"},
        {"https://shop.example:8443/api/", "https://shop.example:8443/api"},
        {"http://127.0.0.1:8080/api", "http://127.0.0.1:8080/api"},
        {"http://127.9.9.9/api", "http://127.9.9.9/api"},
        {"http://[::1]:8080/api", "http://[::1]:8080/api"},
        {"http://LOCALHOST:8080/api", "http://localhost:8080/api"},
        {"http://shop.example/api", ""},
        {"http://128.0.0.1/api", ""},
        {"http://localhost.shop.example/api", ""},
        {"ftp://127.0.0.1/api", ""},
        {"https:///api", ""},
        {"https://shop.example/api?x=1", ""},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.address);
        if (*c.want == 0) {
            EXPECT_THROW(checkedApiBase(c.address), std::invalid_argument);
        } else {
            EXPECT_EQ(checkedApiBase(c.address).toString(), c.want);
        }
    }
}

TEST(ApiBaseAddress, CommandLineBeatsEnvironmentBeatsPreferences)
{
    QTemporaryDir dir;
    Preferences preferences(dir.filePath("preferences.json"));
    // A value inherited from the shell would beat the preferences and spoil the first two
    // expectations.
    qunsetenv("CORVANTA_API_BASE");
    EXPECT_THROW(resolveApiBase({}, preferences), std::invalid_argument);

    preferences.setString(kApiBasePreference, "https://prefs.example/api");
    EXPECT_EQ(resolveApiBase({}, preferences).host(), "prefs.example");

    qputenv("CORVANTA_API_BASE", "https://env.example/api");
    EXPECT_EQ(resolveApiBase({"--lang", "en"}, preferences).host(), "env.example");
    EXPECT_EQ(resolveApiBase({"--api-base", "https://cli.example/api"}, preferences).host(),
              "cli.example");
    EXPECT_EQ(resolveApiBase({"--api-base=http://127.0.0.1:9/api"}, preferences).port(), 9);
    // A flag without a value throws although the environment and the preferences both hold good
    // addresses: a bad command line does not fall back to a weaker source.
    EXPECT_THROW(resolveApiBase({"--api-base"}, preferences), std::invalid_argument);
    EXPECT_THROW(resolveApiBase({"--api-base", "http://cli.example/api"}, preferences),
                 std::invalid_argument);
    qunsetenv("CORVANTA_API_BASE");
}
