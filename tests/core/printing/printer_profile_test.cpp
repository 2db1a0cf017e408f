/*
 * Checks how a printer profile is read from JSON and written back, and how network addresses are
 * taken apart. The reading tests start from one complete stored object and alter a single key, so
 * a changed result points at that key. Fields fall into two groups: a bad id, name, address, role,
 * transport or paper width drops the whole entry, while the others fall back to a value of their
 * own. The address and host checks work on plain texts, apart from any profile.
 */
#include "core/printing/printer_profile.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// A stored profile with every key; each case changes one key.
JsonObject storedProfile()
{
    return parseJson(R"({"id":"p1","name":"Front till","role":"label","transport":"network",
        "address":"192.168.1.50:9101","deviceLabel":"TSC","paperWidthMm":58,"labelHeightMm":30,
        "autoCut":true,"drawerKick":true,"feedLines":5})")
        .toMap();
}

std::optional<PrinterProfile> readWith(const char *key, const JsonValue &value)
{
    JsonObject json = storedProfile();
    json.insert(QLatin1StringView(key), value);
    return PrinterProfile::fromJson(json);
}

// A missing key is tested apart from a wrong value, since the two can take different paths when
// read.
std::optional<PrinterProfile> readWithout(const char *key)
{
    JsonObject json = storedProfile();
    json.remove(QLatin1StringView(key));
    return PrinterProfile::fromJson(json);
}

TEST(PrinterProfileTest, ReadsEveryStoredField)
{
    const auto profile = PrinterProfile::fromJson(storedProfile());
    ASSERT_TRUE(profile);
    // Many of these values differ from the defaults, such as 58 mm against 80, a label height of
    // 30 against 0 and 5 feed lines against 3, so a field that is not read shows up.
    EXPECT_EQ(*profile, (PrinterProfile{.id = "p1",
                                        .name = "Front till",
                                        .role = PrinterRole::label,
                                        .transport = PrinterTransportType::network,
                                        .address = "192.168.1.50:9101",
                                        .deviceLabel = QString("TSC"),
                                        .paperWidthMm = 58,
                                        .labelHeightMm = 30,
                                        .autoCut = true,
                                        .drawerKick = true,
                                        .feedLines = 5}));
}

TEST(PrinterProfileTest, DropsEntriesWithoutIdentityOrWithAnUnusablePaperWidth)
{
    // Names must match exactly, capitals included. The paper width must be a whole number in the
    // JSON: 80.0 is a floating-point value and is refused although it equals 80.
    const struct
    {
        const char *key;
        JsonValue value;
    } dropped[] = {
        {"id", ""},
        {"name", 7},
        {"address", JsonValue(JsonValue::Null)},
        {"role", "Label"},
        {"role", "PrinterRole.label"},
        {"transport", "wifi"},
        {"paperWidthMm", 19},
        {"paperWidthMm", 121},
        {"paperWidthMm", 80.0},
        {"paperWidthMm", "80"},
    };
    for (const auto &c : dropped) {
        // Some keys occur several times, so the trace needs the value as well.
        SCOPED_TRACE(c.key + (": " + toJsonBytes(c.value).toStdString()));
        EXPECT_FALSE(readWith(c.key, c.value));
    }
    for (const char *key : {"id", "name", "address", "role", "transport", "paperWidthMm"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(readWithout(key));
    }
    for (const JsonValue &notObject : {JsonValue(3), JsonValue("p1"), JsonValue(JsonArray())})
        EXPECT_FALSE(PrinterProfile::fromJson(notObject));

    // Both limits belong to the range: 20 and 120 are kept, while 19 and 121 are dropped above.
    EXPECT_EQ(readWith("paperWidthMm", 20)->paperWidthMm, 20);
    EXPECT_EQ(readWith("paperWidthMm", 120)->paperWidthMm, 120);
}

TEST(PrinterProfileTest, OtherFieldsFallBackInsteadOfDroppingTheEntry)
{
    // A height outside 0 to 300 is not clamped but reads as 0: 301 gives 0, not 300. A value of
    // another type and a missing key also give 0.
    EXPECT_EQ(readWith("labelHeightMm", -1)->labelHeightMm, 0);
    EXPECT_EQ(readWith("labelHeightMm", 301)->labelHeightMm, 0);
    EXPECT_EQ(readWith("labelHeightMm", 30.0)->labelHeightMm, 0);
    EXPECT_EQ(readWith("labelHeightMm", 300)->labelHeightMm, 300);
    EXPECT_EQ(readWithout("labelHeightMm")->labelHeightMm, 0);

    // Here a whole number is clamped to 0 to 12, so 20 gives 12 and -5 gives 0. A value of another
    // type or a missing key gives the default 3.
    EXPECT_EQ(readWith("feedLines", 20)->feedLines, 12);
    EXPECT_EQ(readWith("feedLines", -5)->feedLines, 0);
    EXPECT_EQ(readWith("feedLines", "5")->feedLines, 3);
    EXPECT_EQ(readWith("feedLines", 5.0)->feedLines, 3);
    EXPECT_EQ(readWithout("feedLines")->feedLines, 3);

    // The stored profile has both switches on, so a value that was ignored would show up as true.
    // Nothing but the JSON value true turns one on.
    for (const JsonValue &notTrue : {JsonValue("true"), JsonValue(1), JsonValue(false)}) {
        EXPECT_FALSE(readWith("autoCut", notTrue)->autoCut);
        EXPECT_FALSE(readWith("drawerKick", notTrue)->drawerKick);
    }
    EXPECT_FALSE(readWithout("autoCut")->autoCut);

    // An empty label is a value and is kept; a label that is not text reads as none.
    EXPECT_EQ(readWith("deviceLabel", "")->deviceLabel, QString(""));
    EXPECT_EQ(readWith("deviceLabel", 4)->deviceLabel, std::nullopt);
}

TEST(PrinterProfileTest, WritesKeysInOrderAndReadsBackEqual)
{
    PrinterProfile profile;
    profile.id = "p2";
    profile.name = "Counter";
    profile.transport = PrinterTransportType::usb;
    profile.address = "/dev/usb/lp0";
    profile.autoCut = true;
    // Comparing bytes pins the key order. The unset deviceLabel leaves no key, whereas defaults
    // such as 80, 0 and 3 are written out.
    EXPECT_EQ(toJsonBytes(profile.toJson()),
              QByteArray(R"({"id":"p2","name":"Counter","role":"receipt","transport":"usb",)"
                         R"("address":"/dev/usb/lp0","paperWidthMm":80,"labelHeightMm":0,)"
                         R"("autoCut":true,"drawerKick":false,"feedLines":3})"));
    EXPECT_EQ(PrinterProfile::fromJson(profile.toJson()), profile);

    // Covers the optional key that the profile above leaves out.
    PrinterProfile labelled = profile;
    labelled.transport = PrinterTransportType::bluetooth;
    labelled.deviceLabel = "BT-58";
    EXPECT_EQ(PrinterProfile::fromJson(labelled.toJson()), labelled);
}

TEST(PrinterProfileTest, ParsesNetworkAddresses)
{
    // Spaces around the text are trimmed and the port is 9100 unless given. A given port must be
    // all digits and lie in 1 to 65535; a colon with nothing after it is an error and does not
    // mean the default. The very long number checks that overflow is refused too.
    const struct
    {
        const char *text;
        std::optional<NetworkAddress> expected;
    } cases[] = {
        {"  192.168.1.50 ", NetworkAddress{"192.168.1.50", 9100}},
        {"prn-01:9101", NetworkAddress{"prn-01", 9101}},
        {"printer.local:65535", NetworkAddress{"printer.local", 65535}},
        {"10.0.0.9:1", NetworkAddress{"10.0.0.9", 1}},
        {"1.2.3", NetworkAddress{"1.2.3", 9100}},
        {"prn-01:0", std::nullopt},
        {"prn-01:65536", std::nullopt},
        {"prn-01:", std::nullopt},
        {"prn-01:91a0", std::nullopt},
        {"prn-01:-1", std::nullopt},
        {"prn-01:99999999999", std::nullopt},
        {":9100", std::nullopt},
        {"999.1.1.1", std::nullopt},
        {"a:b:9100", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseNetworkAddress(c.text), c.expected);
    }
}

TEST(PrinterProfileTest, ChecksHostNames)
{
    // 63 + 1 + 63 + 1 + 63 + 1 + 61 characters.
    const QString longest =
        QString(63, 'a') + '.' + QString(63, 'b') + '.' + QString(63, 'c') + '.' + QString(61, 'd');
    // The last label has 61 letters, so adding one stays under the 63 of a label; the case below
    // can fail on the total of 254 alone.
    ASSERT_EQ(longest.size(), 253);
    const struct
    {
        QString host;
        bool valid;
    } cases[] = {
        {longest, true},           {longest + 'e', false},
        {"255.255.255.255", true}, {"256.1.1.1", false},
        {"prn-01", true},          {"a", true},
        {"-prn", false},           {"prn-", false},
        {"shop..local", false},    {"shop.local.", false},
        {"shop_1", false},         {"drücker", false},
        {"prn\n", false},          {"", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.host.toStdString());
        EXPECT_EQ(isValidHost(c.host), c.valid);
    }
}

} // namespace
