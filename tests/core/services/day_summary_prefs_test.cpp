/*
 * Checks the day summary settings both through DaySummaryPrefs and through the raw keys beneath
 * it, which shows validation on writing and on reading. The revision counter tells which calls
 * counted as a change.
 */
#include "core/services/day_summary_prefs.h"

#include "support/prefs_fixture.h"

using namespace corvanta;
using namespace corvanta::test;

namespace {

class DaySummaryPrefsTest : public PrefsTest
{
protected:
    DaySummaryPrefs _prefs{_preferences};
};

TEST_F(DaySummaryPrefsTest, ClosingTimeKeepsWhatWasWrittenAndFallsBackForAnythingElse)
{
    EXPECT_EQ(_prefs.closingTime(), QString("21:00"));
    // The cases build on one another: after " 22:15" is accepted with its space as revision 2,
    // each refused text leaves both value and revision alone.
    const struct
    {
        const char *written;
        const char *read;
        int revision;
    } cases[] = {
        {"9:30", "9:30", 1},   {" 22:15", " 22:15", 2}, {"25:00", " 22:15", 2},
        {"7 pm", " 22:15", 2}, {"", " 22:15", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        _prefs.setClosingTime(c.written);
        EXPECT_EQ(_prefs.closingTime(), QString(c.read));
        EXPECT_EQ(_prefs.revision(), c.revision);
    }
    // Written past the setter, so the reader itself has to reject a bad time or type.
    _preferences.setString("day_summary_closing_time", "25:00");
    EXPECT_EQ(_prefs.closingTime(), QString("21:00"));
    _preferences.setBool("day_summary_closing_time", true);
    EXPECT_EQ(_prefs.closingTime(), QString("21:00"));
}

TEST_F(DaySummaryPrefsTest, SeenDatesAreKeptPerStoreAndAllClearedAtOnce)
{
    EXPECT_TRUE(_prefs.isEnabled());
    _prefs.setEnabled(false);
    EXPECT_FALSE(_prefs.isEnabled());

    _prefs.markSeen("2025-03-07", QString());
    _prefs.markSeen("2025-03-08", "S1");
    _prefs.markSeen("2025-03-09", "S2");
    EXPECT_EQ(_preferences.getString("day_summary_seen_date"), QString("2025-03-07"));
    EXPECT_EQ(_prefs.seenDate(std::nullopt), QString("2025-03-07"));
    EXPECT_EQ(_prefs.seenDate("S1"), QString("2025-03-08"));
    EXPECT_EQ(_prefs.seenDate("S3"), std::nullopt);
    // One for setEnabled() and three for markSeen(); clearing three dates then adds just one.
    EXPECT_EQ(_prefs.revision(), 4);

    _prefs.clearSeen();
    EXPECT_EQ(_prefs.revision(), 5);
    EXPECT_EQ(_preferences.keys(), QStringList{"day_summary_enabled"});
}

} // namespace
