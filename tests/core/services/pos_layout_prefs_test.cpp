/*
 * Checks that the till's layout choices are validated when written and again when read, using the
 * preferences store directly to plant bad values. Accepted choices raise the revision, while
 * refused ones and cart widths leave it alone.
 */
#include "core/services/pos_layout.h"
#include "core/services/pos_layout_prefs.h"

#include "support/prefs_fixture.h"

#include <limits>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class PosLayoutPrefsTest : public PrefsTest
{
protected:
    PosLayoutPrefs _prefs{_preferences};
};

TEST_F(PosLayoutPrefsTest, OnlyKnownChoicesAreStoredAndAnnounced)
{
    EXPECT_EQ(_prefs.layout(), QString("grid"));
    EXPECT_EQ(_prefs.mobileLayout(), QString("bar"));
    EXPECT_EQ(_prefs.mobileView(), QString("grid"));

    // Taking the last table entries avoids naming ids here; they must differ from the defaults for
    // the test to show a change.
    const QString layout = kPosLayouts().last().id;
    const QString mobileLayout = kMobileLayouts().last().id;
    _prefs.setLayout(layout);
    _prefs.setMobileLayout(mobileLayout);
    _prefs.setMobileView("list");
    EXPECT_EQ(_prefs.revision(), 3);

    _prefs.setLayout("no-such-layout");
    // Offers a desktop id as a mobile one, unless both tables happen to end in the same id, which
    // would then be valid.
    _prefs.setMobileLayout(layout == mobileLayout ? "no-such-layout" : layout);
    _prefs.setMobileView("tiles");
    EXPECT_EQ(_prefs.revision(), 3);
    EXPECT_EQ(_prefs.layout(), layout);
    EXPECT_EQ(_prefs.mobileLayout(), mobileLayout);
    EXPECT_EQ(_prefs.mobileView(), QString("list"));

    // Values written by another version of the program read as the defaults.
    _preferences.setString("pos_layout", "retired");
    _preferences.setInt("mobile_layout", 3);
    _preferences.setString("pos_mobile_view", "Grid");
    EXPECT_EQ(_prefs.layout(), QString("grid"));
    EXPECT_EQ(_prefs.mobileLayout(), QString("bar"));
    EXPECT_EQ(_prefs.mobileView(), QString("grid"));
}

TEST_F(PosLayoutPrefsTest, CartWidthStoresFiniteWidthsFromZeroOnWithoutAnnouncing)
{
    const double infinity = std::numeric_limits<double>::infinity();
    // Order matters: 420.5 is stored first, and the refused widths then read back as 420.5 until 0
    // replaces it.
    const struct
    {
        double written;
        double read;
    } cases[] = {
        {420.5, 420.5}, {-10, 420.5}, {infinity, 420.5}, {std::nan(""), 420.5}, {0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.written);
        _prefs.setCartWidth(c.written);
        EXPECT_EQ(_prefs.cartWidth(), c.read);
    }
    EXPECT_EQ(_prefs.revision(), 0);
    // A negative width already in the store reads as 0.
    _preferences.setDouble("pos_cart_width", -3);
    EXPECT_EQ(_prefs.cartWidth(), 0);
}

} // namespace
