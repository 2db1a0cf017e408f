/*
 * Checks how printer profiles and the default printer of each role are kept in the preferences.
 * The profiles are stored as one JSON array under a single key, and each role's default as a
 * separate id. Tests plant raw values through _preferences and read them through _prefs, which
 * works on the same store. Saving and deleting also move the defaults, so the order of calls
 * decides what a test sees.
 */
#include "core/printing/printer_prefs.h"

#include "support/prefs_fixture.h"

#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Equal arguments give equal profiles, so a test can compare a stored profile with a freshly made
// one.
PrinterProfile printer(const QString &id, PrinterRole role = PrinterRole::receipt)
{
    PrinterProfile profile;
    profile.id = id;
    profile.name = "Printer " + id;
    profile.role = role;
    profile.address = "10.0.0.5";
    return profile;
}

class PrinterPrefsTest : public PrefsTest
{
protected:
    // Goes through profiles(), so the ids come in stored order and unreadable entries are missing.
    QStringList storedIds() const
    {
        QStringList ids;
        for (const PrinterProfile &profile : _prefs.profiles())
            ids.append(profile.id);
        return ids;
    }

    PrinterPrefs _prefs{_preferences};
};

TEST_F(PrinterPrefsTest, UnreadableStoredProfilesReadAsNone)
{
    EXPECT_TRUE(_prefs.profiles().isEmpty());
    for (const char *stored : {"", "{}", "not json", "[1,", "42"}) {
        SCOPED_TRACE(stored);
        _preferences.setString("printer_profiles", stored);
        EXPECT_TRUE(_prefs.profiles().isEmpty());
    }
    // A value of another type under the key must read as no profiles, just like broken text.
    _preferences.setInt("printer_profiles", 3);
    EXPECT_TRUE(_prefs.profiles().isEmpty());
}

TEST_F(PrinterPrefsTest, SkipsUnreadableEntriesAndDropsThemAtTheNextWrite)
{
    const QByteArray valid = toJsonBytes(printer("a").toJson());
    // The array holds a number, a string, one full profile and an object with nothing but an id;
    // the full profile alone survives.
    _preferences.setString("printer_profiles", "[7,\"b\"," + valid + R"(,{"id":"c"}])");
    EXPECT_EQ(storedIds(), QStringList{"a"});

    // A save writes back the list as it was read plus the new profile, which is how the skipped
    // entries disappear.
    _prefs.saveProfile(printer("d"));
    EXPECT_EQ(_preferences.getString("printer_profiles"),
              "[" + valid + "," + toJsonBytes(printer("d").toJson()) + "]");
}

TEST_F(PrinterPrefsTest, SavingAddsReplacesInPlaceAndMakesTheFirstOfARoleTheDefault)
{
    QSignalSpy revisions(&_prefs, &PrinterPrefs::changed);
    _prefs.saveProfile(printer("r1"));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::receipt), QString("r1"));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::label), std::nullopt);

    _prefs.saveProfile(printer("r2"));
    _prefs.saveProfile(printer("l1", PrinterRole::label));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::receipt), QString("r1"));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::label), QString("l1"));

    // The id is the same, so the profile keeps its place ahead of r2.
    PrinterProfile renamed = printer("r1");
    renamed.name = "Renamed";
    _prefs.saveProfile(renamed);
    EXPECT_EQ(storedIds(), (QStringList{"r1", "r2", "l1"}));
    EXPECT_EQ(_prefs.profiles().first().name, QString("Renamed"));

    // Each save counts, and so does the default it sets.
    EXPECT_EQ(_prefs.revision(), 6);
    EXPECT_EQ(revisions.size(), 6);
}

TEST_F(PrinterPrefsTest, AStoredDefaultIsKeptEvenWhenItNamesNoPrinter)
{
    // The id is not checked against the profiles, and it counts as set, so saving r1 does not take
    // its place.
    _prefs.setDefaultPrinter(PrinterRole::receipt, QString("gone"));
    _prefs.saveProfile(printer("r1"));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::receipt), QString("gone"));
    EXPECT_EQ(_prefs.defaultPrinter(PrinterRole::receipt), std::nullopt);

    // Clearing removes the key, and reading does not pick r1 in its stead.
    _prefs.setDefaultPrinter(PrinterRole::receipt, std::nullopt);
    EXPECT_FALSE(_preferences.contains("default_receipt_printer"));
    EXPECT_EQ(_prefs.defaultPrinter(PrinterRole::receipt), std::nullopt);
}

TEST_F(PrinterPrefsTest, DefaultPrinterMustHaveTheAskedRole)
{
    _prefs.saveProfile(printer("l1", PrinterRole::label));
    _prefs.saveProfile(printer("r1"));
    EXPECT_EQ(_prefs.defaultPrinter(PrinterRole::receipt), printer("r1"));

    // The id is stored and returned as given; the role is checked when the profile is looked up.
    _prefs.setDefaultPrinter(PrinterRole::receipt, QString("l1"));
    EXPECT_EQ(_prefs.defaultPrinter(PrinterRole::receipt), std::nullopt);
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::receipt), QString("l1"));
    EXPECT_EQ(_prefs.defaultPrinter(PrinterRole::label), printer("l1", PrinterRole::label));
}

TEST_F(PrinterPrefsTest, DeletingADefaultHandsItToTheFirstRemainingPrinterOfItsRole)
{
    for (const PrinterProfile &profile :
         {printer("r1"), printer("l1", PrinterRole::label), printer("r2"), printer("r3")}) {
        _prefs.saveProfile(profile);
    }
    _prefs.setDefaultPrinter(PrinterRole::receipt, QString("r2"));

    // Not the default, so the default stays with r2.
    _prefs.deleteProfile("r3");
    EXPECT_EQ(storedIds(), (QStringList{"r1", "l1", "r2"}));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::receipt), QString("r2"));

    // Leaves r1 and l1, and r1 is the first receipt printer among them.
    _prefs.deleteProfile("r2");
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::receipt), QString("r1"));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::label), QString("l1"));

    const int before = _prefs.revision();
    // No receipt printer is left, so the key goes away and is not handed to l1, a label printer.
    _prefs.deleteProfile("r1");
    EXPECT_FALSE(_preferences.contains("default_receipt_printer"));
    EXPECT_EQ(_prefs.defaultPrinterId(PrinterRole::label), QString("l1"));
    EXPECT_EQ(storedIds(), QStringList{"l1"});
    EXPECT_GT(_prefs.revision(), before);

    _prefs.deleteProfile("no-such-printer");
    EXPECT_EQ(storedIds(), QStringList{"l1"});
}

} // namespace
