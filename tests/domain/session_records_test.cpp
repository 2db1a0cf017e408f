/*
 * Checks how session and administration records turn JSON into typed values and back. Many tests
 * walk a table of inputs, with SCOPED_TRACE naming the row, and compare a parsed field or the text
 * failureOf gets from a refused read. Together they fix where reading is lenient and falls back to
 * a default, and where it is strict and names the offending key. User and store records are also
 * written, read back and compared. The last test changes the process time zone and has to put it
 * back.
 */
#include "domain/administration_records.h"
#include "domain/shop_tax_settings.h"
#include "domain/store_info.h"
#include "domain/user_info.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono;

namespace {

// Has no braces of its own, which leaves room for user() to add keys before closing the object.
// Role, roles, language and tax settings are absent, so a test that adds nothing sees their
// defaults.
constexpr const char *kUserBase = R"("id":"u1","name":"Rina","email":"r@shop.test",
    "organizationId":"o1")";

// extra is either empty or starts with a comma, since it is pasted straight after the last base
// key.
JsonObject user(const char *extra)
{
    // The pointer from constData() dies with the temporary array at the end of this statement, so
    // object() has to finish reading the text within the call.
    return object(QByteArray("{").append(kUserBase).append(extra).append("}").constData());
}

} // namespace

// MANAGER and the empty string give the same result as CASHIER, so a caller of parseRole cannot
// tell an unknown role from a real cashier.
TEST(Role, ReadsWireTextsInAnyCaseAndUnknownAsCashier)
{
    const struct
    {
        const char *text;
        Role want;
    } cases[] = {
        {"OWNER", Role::owner},
        {"owner", Role::owner},
        {"Owner", Role::owner},
        {"admin", Role::admin},
        {"STOCK_MANAGER", Role::stockManager},
        {"stock_manager", Role::stockManager},
        {"super_admin", Role::superAdmin},
        {"CASHIER", Role::cashier},
        {"MANAGER", Role::cashier},
        {"", Role::cashier},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseRole(QString::fromUtf8(c.text)), c.want);
    }
}

// roles() answers with the list when it holds something and with the single role otherwise, so
// callers can count on at least one entry.
TEST(UserInfo, RolesAreNeverEmpty)
{
    // An unknown name in the list is not dropped but becomes cashier: OWNER, CHIEF reads as owner,
    // cashier. The single role and the list are read independently, so the last row has the
    // default role cashier beside a list holding stockManager alone.
    const struct
    {
        const char *extra;
        Role role;
        QList<Role> roles;
    } cases[] = {
        {"", Role::cashier, {Role::cashier}},
        {R"(,"role":null,"roles":null)", Role::cashier, {Role::cashier}},
        {R"(,"role":"admin","roles":[])", Role::admin, {Role::admin}},
        {R"(,"role":"ADMIN","roles":["OWNER","CHIEF"])", Role::admin, {Role::owner, Role::cashier}},
        {R"(,"roles":["stock_manager"])", Role::cashier, {Role::stockManager}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.extra);
        const UserInfo read = UserInfo::fromJson(user(c.extra));
        EXPECT_EQ(read.role, c.role);
        EXPECT_EQ(read.roles(), c.roles);
    }

    // The fallback also holds for a user built in code, where no JSON was read.
    UserInfo built;
    built.role = Role::owner;
    built.setRoles({});
    EXPECT_EQ(built.roles(), QList<Role>{Role::owner});
}

// The order in which fromJson checks keys is part of what is tested. The first row has a wrong
// roles and a wrong id and must name roles; the third lacks id and organizationId and must name
// id.
TEST(UserInfo, MalformedValuesFailTheUserNamingTheFirstBadKey)
{
    // For a wrong list element the message gives the element's type, so ["OWNER",1] reports int
    // while a bare "OWNER" reports String. A question mark after the type marks a key that may be
    // null, such as role. A wrong value inside organizationTax fails the whole user and is named
    // by its inner key.
    const struct
    {
        const char *json;
        const char *want;
    } cases[] = {
        {R"({"roles":"OWNER","id":1})", R"("roles" is String, want array of strings)"},
        {R"({"roles":["OWNER",1]})", R"("roles" is int, want array of strings)"},
        {R"({"name":"Rina"})", R"(missing "id" (want String))"},
        {R"({"id":"u1","name":"Rina","email":"e","role":"OWNER"})",
         R"(missing "organizationId" (want String))"},
        {R"({"id":"u1","name":"Rina","email":"e","role":3,"organizationId":"o"})",
         R"("role" is int, want String?)"},
        {R"({"id":"u1","name":"Rina","email":"e","organizationId":"o","language":5})",
         R"("language" is int, want String)"},
        {R"({"id":"u1","name":"Rina","email":"e","organizationId":"o","hasSecurityPin":"yes"})",
         R"("hasSecurityPin" is String, want bool)"},
        {R"({"id":"u1","name":"Rina","email":"e","organizationId":"o",
             "organizationTax":{"pricesIncludeTax":1}})",
         R"("pricesIncludeTax" is int, want bool)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureOf([&] { UserInfo::fromJson(object(c.json)); }),
                  QString::fromUtf8(c.want));
    }
}

// An unknown or missing language falls back to en, but one of the wrong type fails the user, as
// the malformed table shows.
TEST(UserInfo, LanguageAndTaxSettingsReadLeniently)
{
    EXPECT_EQ(UserInfo::fromJson(user(R"(,"language":"bn")")).language, Language::bn);
    EXPECT_EQ(UserInfo::fromJson(user(R"(,"language":"fr")")).language, Language::en);
    EXPECT_EQ(UserInfo::fromJson(user("")).language, Language::en);
    // A tax value that is not an object leaves organizationTax unset, whereas a real object with a
    // wrong pricesIncludeTax inside fails the user.
    for (const char *notAnObject :
         {R"(,"organizationTax":"x")", R"(,"organizationTax":[1])", R"(,"organizationTax":7)"}) {
        SCOPED_TRACE(notAnObject);
        EXPECT_EQ(UserInfo::fromJson(user(notAnObject)).organizationTax, std::nullopt);
    }
}

TEST(UserInfo, WritesWhatItReadsBack)
{
    // The input is not in written form: owner is lower case, and the tax object lacks
    // pricesIncludeTax, label and idLabel.
    const UserInfo full = UserInfo::fromJson(user(R"(,"role":"owner","roles":["OWNER","ADMIN"],
        "assignedStoreId":"s1","language":"bn","country":"BD","organizationTimezone":"Asia/Dhaka",
        "organizationCurrency":"BDT","organizationCountry":"BD","organizationName":"Rina Store",
        "organizationTax":{"enabled":true,"taxId":"T-9","defaultRate":7.5,"rates":[0,5,7.5],
        "standardRate":15},"hasSecurityPin":true)"));
    // Comparing bytes fixes the key order as well as the values. Roles and language come out in
    // upper case, the tax defaults are filled in, and whole rates such as 5 are written as 5.0.
    EXPECT_EQ(toJsonBytes(full.toJson()),
              QByteArray(R"({"id":"u1","name":"Rina","email":"r@shop.test","role":"OWNER",)"
                         R"("roles":["OWNER","ADMIN"],"organizationId":"o1",)"
                         R"("assignedStoreId":"s1","language":"BN","country":"BD",)"
                         R"("organizationTimezone":"Asia/Dhaka","organizationCurrency":"BDT",)"
                         R"("organizationCountry":"BD","organizationName":"Rina Store",)"
                         R"("organizationTax":{"enabled":true,"taxId":"T-9","defaultRate":7.5,)"
                         R"("pricesIncludeTax":true,"label":"Tax","idLabel":"Tax ID",)"
                         R"("rates":[0.0,5.0,7.5],"standardRate":15.0},"hasSecurityPin":true})"));

    const UserInfo bare = UserInfo::fromJson(user(""));
    for (const UserInfo &original : {full, bare}) {
        // Goes through real bytes instead of handing the object straight back, so number
        // formatting and parsing are part of the round trip.
        const UserInfo again =
            UserInfo::fromJson(parseJson(toJsonBytes(original.toJson())).toMap());
        EXPECT_EQ(again, original);
    }
    EXPECT_TRUE(bare.toJson().value(QStringLiteral("organizationTax")).isNull());
    EXPECT_TRUE(bare.toJson().value(QStringLiteral("hasSecurityPin")).isNull());
}

// A field left out of the argument keeps its current value, with one link between fields: a new
// role given alone replaces the list too.
TEST(UserInfo, CopyWithKeepsWhatIsNotGiven)
{
    UserInfo owner = UserInfo::fromJson(user(R"(,"role":"OWNER","roles":["OWNER","ADMIN"])"));

    // The old list OWNER, ADMIN is discarded here; keeping it would leave a demoted user with
    // owner among the roles.
    const UserInfo demoted = owner.copyWith({.role = Role::admin});
    EXPECT_EQ(demoted.role, Role::admin);
    EXPECT_EQ(demoted.roles(), QList<Role>{Role::admin});

    const UserInfo pinned = owner.copyWith({.hasSecurityPin = true});
    EXPECT_EQ(pinned.hasSecurityPin, true);
    EXPECT_EQ(pinned.roles(), (QList<Role>{Role::owner, Role::admin}));
    EXPECT_EQ(pinned.name, u"Rina");

    // An empty list counts as given, and roles() then falls back to the new role.
    const UserInfo both = owner.copyWith({.role = Role::cashier, .roles = QList<Role>{}});
    EXPECT_EQ(both.roles(), QList<Role>{Role::cashier});

    // A list given alone does not touch role, so role stays owner although the list no longer
    // contains it.
    const UserInfo renamed =
        owner.copyWith({.name = QStringLiteral("Mita"), .roles = QList<Role>{Role::stockManager}});
    EXPECT_EQ(renamed.name, u"Mita");
    EXPECT_EQ(renamed.role, Role::owner);
    EXPECT_EQ(renamed.roles(), QList<Role>{Role::stockManager});
}

TEST(UserInfo, HasAnyRole)
{
    // The leading :: is needed because the variable being declared hides the function of the same
    // name in its own initialiser.
    const UserInfo user = UserInfo::fromJson(::user(R"(,"roles":["ADMIN","STOCK_MANAGER"])"));
    EXPECT_TRUE(user.hasAnyRole({Role::owner, Role::admin}));
    EXPECT_TRUE(user.hasAnyRole({Role::stockManager}));
    // The JSON has no role, so it defaults to cashier, yet asking for cashier fails: the check
    // looks at the list, not at the single role.
    EXPECT_FALSE(user.hasAnyRole({Role::owner, Role::cashier}));
    // An empty request matches nobody, so it cannot stand for "no restriction".
    EXPECT_FALSE(user.hasAnyRole({}));
}

// mode() is worked out from two flags: without enabled it is none, otherwise pricesIncludeTax
// picks inclusive or exclusive, and a missing or null flag counts as inclusive.
TEST(ShopTaxSettings, DefaultsAndDerivedMode)
{
    const ShopTaxSettings on = ShopTaxSettings::fromJson(object(R"({"enabled":true})"));
    EXPECT_EQ(on.mode(), TaxMode::inclusive);
    EXPECT_EQ(on.label, u"Tax");
    EXPECT_EQ(on.idLabel, u"Tax ID");
    EXPECT_EQ(on.rates, QList<double>{0.0});
    EXPECT_EQ(on.standardRate, 0.0);
    EXPECT_EQ(on.defaultRate, 0.0);
    EXPECT_EQ(on.taxId, std::nullopt);

    // enabled needs a real true: "true" and 1 read as off without failing, while pricesIncludeTax
    // refuses a string.
    const struct
    {
        const char *json;
        TaxMode want;
    } modes[] = {
        {R"({"enabled":true,"pricesIncludeTax":false})", TaxMode::exclusive},
        {R"({"enabled":"true"})", TaxMode::none},
        {R"({"enabled":1})", TaxMode::none},
        {R"({"pricesIncludeTax":false})", TaxMode::none},
        {R"({"enabled":true,"pricesIncludeTax":null})", TaxMode::inclusive},
    };
    for (const auto &c : modes) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ShopTaxSettings::fromJson(object(c.json)).mode(), c.want);
    }

    const ShopTaxSettings given = ShopTaxSettings::fromJson(
        object(R"({"taxId":"","label":"","idLabel":"VAT reg.","rates":[5,7.5],"standardRate":5})"));
    // An empty taxId is treated as not set, but an empty label stays empty and does not bring back
    // the default.
    EXPECT_EQ(given.taxId, std::nullopt);
    EXPECT_EQ(given.label, u"");
    EXPECT_EQ(given.idLabel, u"VAT reg.");
    EXPECT_EQ(given.rates, (QList<double>{5, 7.5}));
    EXPECT_EQ(given.standardRate, 5.0);
}

TEST(ShopTaxSettings, MistypedValuesFailNamingTheKey)
{
    // standardRate must be a JSON number, whereas defaultRate also takes numeric text, so "15" is
    // refused here while "12.5" is read in the clamping test. One wrong element fails the whole
    // rates list.
    const struct
    {
        const char *json;
        const char *want;
    } cases[] = {
        {R"({"pricesIncludeTax":"true"})", R"("pricesIncludeTax" is String, want bool)"},
        {R"({"taxId":12})", R"("taxId" is int, want String)"},
        {R"({"label":false})", R"("label" is bool, want String)"},
        {R"({"idLabel":1.5})", R"("idLabel" is double, want String)"},
        {R"({"rates":"5"})", R"("rates" is String, want array of numbers)"},
        {R"({"rates":[5,"7.5"]})", R"("rates" is String, want array of numbers)"},
        {R"({"standardRate":"15"})", R"("standardRate" is String, want number)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(failureOf([&] { ShopTaxSettings::fromJson(object(c.json)); }),
                  QString::fromUtf8(c.want));
    }
}

// JSON text cannot express NaN or infinity, so these objects are put together in code.
TEST(ShopTaxSettings, NonFiniteNumbersAreRefused)
{
    for (const char *key : {"standardRate", "rates"}) {
        SCOPED_TRACE(key);
        JsonObject json;
        const JsonValue notANumber(std::nan(""));
        // key is a char pointer, and QByteArray makes this compare the text instead of addresses.
        // For rates the NaN sits inside an array, so that the element check is reached and not the
        // array check.
        json.insert(QLatin1String(key),
                    QByteArray(key) == "rates" ? JsonValue(JsonArray{notANumber}) : notANumber);
        // The messages end differently, in number or array of numbers, so just the shared
        // beginning is compared.
        EXPECT_TRUE(
            failureOf([&] {
                ShopTaxSettings::fromJson(json);
            }).startsWith(QStringLiteral("\"%1\" is double, want ").arg(QLatin1String(key))));
    }
    // defaultRate is lenient: infinity gives 0, neither a failure nor the upper limit of 100.
    JsonObject infinite;
    infinite.insert(QStringLiteral("defaultRate"), INFINITY);
    EXPECT_EQ(ShopTaxSettings::fromJson(infinite).defaultRate, 0.0);
}

TEST(ShopTaxSettings, RatesAreClampedToPercent)
{
    // Finite numbers are held within 0 to 100, so 250 becomes 100 and -3 becomes 0. Text is parsed
    // with the spaces around it ignored. Input that yields no finite number gives 0, not the
    // nearest limit.
    const struct
    {
        const char *json;
        double want;
    } cases[] = {
        {R"({"defaultRate":"12.5"})", 12.5},  {R"({"defaultRate":" 7.5 "})", 7.5},
        {R"({"defaultRate":250})", 100},      {R"({"defaultRate":-3})", 0},
        {R"({"defaultRate":"abc"})", 0},      {R"({"defaultRate":"NaN"})", 0},
        {R"({"defaultRate":"Infinity"})", 0}, {R"({"defaultRate":true})", 0},
        {R"({"defaultRate":[5]})", 0},        {R"({"defaultRate":null})", 0},
        {R"({"defaultRate":100})", 100},      {R"({"defaultRate":0})", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_EQ(ShopTaxSettings::fromJson(object(c.json)).defaultRate, c.want);
    }
    EXPECT_EQ(asTaxRate(std::nan("")), 0.0);
    EXPECT_EQ(asTaxRate(INFINITY), 0.0);
    EXPECT_EQ(asTaxRate(15.0), 15.0);
}

// Case matters here, unlike for roles. None is also the answer for a misspelt text, a number or
// null, so parseTaxMode cannot be used to detect a bad value.
TEST(TaxMode, WireTextsMatchExactly)
{
    const struct
    {
        JsonValue value;
        TaxMode want;
    } cases[] = {
        {QStringLiteral("inclusive"), TaxMode::inclusive},
        {QStringLiteral("exclusive"), TaxMode::exclusive},
        {QStringLiteral("none"), TaxMode::none},
        {QStringLiteral("Inclusive"), TaxMode::none},
        {JsonValue(1), TaxMode::none},
        {JsonValue(JsonValue::Null), TaxMode::none},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(toJsonBytes(c.value).toStdString());
        EXPECT_EQ(parseTaxMode(c.value), c.want);
    }
    // The modes are listed by hand, so a new one has to be added here to be covered.
    for (const TaxMode mode : {TaxMode::none, TaxMode::inclusive, TaxMode::exclusive})
        EXPECT_EQ(parseTaxMode(taxModeWire(mode)), mode);
}

TEST(StoreInfo, RoundTripsAndFailsOnBadKeys)
{
    // quickSaleEnabled takes 1 as true, though pricesIncludeTax refuses it. The value is
    // normalised on reading, so toJson writes true and not 1. The null address is written as an
    // explicit null.
    const StoreInfo store = StoreInfo::fromJson(
        object(R"({"id":"s1","name":"Main","address":null,"phone":"017","quickSaleEnabled":1})"));
    EXPECT_EQ(store.quickSaleEnabled, true);
    EXPECT_EQ(toJsonBytes(store.toJson()),
              QByteArray(R"({"id":"s1","name":"Main","address":null,"phone":"017",)"
                         R"("quickSaleEnabled":true})"));
    EXPECT_EQ(StoreInfo::fromJson(store.toJson()), store);
    EXPECT_EQ(failureOf([] { StoreInfo::fromJson(object(R"({"id":"s1"})")); }),
              u"missing \"name\" (want String)");
}

TEST(AdministrationRecords, StaffRolesStayAsWritten)
{
    // Staff roles are kept as strings and not mapped through Role. A filled roles list wins;
    // without that key the single role becomes a one-element list; an empty list with no role
    // gives CASHIER.
    const UserData staff = UserData::fromJson(object(R"({"id":"u2","role":"stock_manager"})"));
    EXPECT_EQ(staff.roles, QStringList{QStringLiteral("stock_manager")});
    EXPECT_EQ(staff.name, u"");
    EXPECT_TRUE(staff.isActive);
    EXPECT_EQ(UserData::fromJson(object(R"({"id":"u2","roles":[]})")).roles,
              QStringList{QStringLiteral("CASHIER")});
    EXPECT_EQ(UserData::fromJson(object(R"({"id":"u2","role":"ADMIN","roles":["OWNER"]})")).roles,
              QStringList{QStringLiteral("OWNER")});

    const StoreData store = StoreData::fromJson(object(R"({"id":"s1"})"));
    EXPECT_TRUE(store.isActive);
    EXPECT_TRUE(store.quickSaleEnabled);
    EXPECT_EQ(store.createdAt, u"");

    const struct
    {
        // A callable in each row lets one table cover three record types. The invitations get
        // Instant{} as the current time, which the expected messages do not depend on.
        std::function<void()> read;
        const char *want;
    } failures[] = {
        {[] { UserData::fromJson(object(R"({"id":"u2","phone":5})")); },
         R"("phone" is int, want String?)"},
        {[] { UserData::fromJson(object(R"({"id":"u2","initialPassword":false})")); },
         R"("initialPassword" is bool, want String?)"},
        {[] { UserData::fromJson(object(R"({"role":"ADMIN"})")); },
         R"(missing "id" (want String))"},
        {[] { StoreData::fromJson(object(R"({"id":"s1","isActive":"no"})")); },
         R"("isActive" is String, want bool)"},
        {[] { InvitationData::fromJson(object(R"({"id":"i1","status":3})"), Instant{}); },
         R"("status" is int, want String)"},
        {[] { InvitationData::fromJson(object(R"({"roles":"OWNER"})"), Instant{}); },
         R"("roles" is String, want array of strings)"},
    };
    for (const auto &c : failures) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(failureOf(c.read), QString::fromUtf8(c.want));
    }
}

TEST(AdministrationRecords, InvitationDaysLeft)
{
    // Starting at noon puts the midnight expiries half a day off, which is what makes the rounding
    // visible.
    const Instant now = utc(2024, 3, 5, 12);
    const auto invitation = [&](const char *expiresAt) {
        JsonObject json = object(R"({"id":"i1","email":"new@shop.test"})");
        json.insert(QStringLiteral("expiresAt"), QString::fromUtf8(expiresAt));
        return InvitationData::fromJson(json, now);
    };
    // Days are cut toward zero, not rounded down: 36 hours ahead is 1.5 and gives 1, 12 hours ago
    // is -0.5 and gives 0, 36 hours ago is -1.5 and gives -1. So 0 does not tell whether the
    // invitation is still open.
    const struct
    {
        const char *expiresAt;
        qint64 want;
    } cases[] = {
        {"", 0},
        {"soon", 0},
        {"2024-03-07T00:00:00Z", 1},       // 36 hours ahead
        {"2024-03-08T12:00:00.000Z", 3},   // exactly three days
        {"2024-03-05T00:00:00Z", 0},       // expired half a day ago
        {"2024-03-04T00:00:00+00:00", -1}, // a day and a half ago
        {"2024-03-07T06:00:00+06:00", 1},  // midnight UTC, 36 hours ahead
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expiresAt);
        EXPECT_EQ(invitation(c.expiresAt).daysLeft(now), c.want);
    }
    const InvitationData defaults = invitation("");
    EXPECT_EQ(defaults.roles, QStringList{QStringLiteral("CASHIER")});
    // An empty expiry falls back to the time handed to fromJson, hence the 0 in the first row.
    EXPECT_EQ(defaults.expiresAt, now);
}

TEST(AdministrationRecords, InvitationExpiryWithoutZoneIsDeviceLocalTime)
{
    // The zone is shared by the whole process, so it is saved here and restored before the
    // expectation runs.
    const QByteArray savedZone = qgetenv("TZ");
    qputenv("TZ", "UTC-6"); // POSIX form: six hours east of UTC
    // The C library rereads TZ on tzset, hence a call after setting the zone and another after
    // restoring it.
    tzset();
    const InvitationData invitation = InvitationData::fromJson(
        object(R"({"id":"i1","expiresAt":"2024-03-07T06:00:00.250125"})"), Instant{});
    // A null array means TZ was not set at all, which differs from set but empty, so the variable
    // is removed again.
    if (savedZone.isNull())
        qunsetenv("TZ");
    else
        qputenv("TZ", savedZone);
    tzset();
    // 06:00 at six hours east is 00:00 UTC, and the fraction .250125 is kept to the microsecond.
    EXPECT_EQ(invitation.expiresAt, utc(2024, 3, 7, 0, 0, 0, 250125));
}
