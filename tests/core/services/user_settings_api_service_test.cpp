/*
 * Checks the user settings calls against a fake backend, first what is written and then how
 * answers are read. Request bodies are compared as raw bytes, so the order of the keys is part of
 * what is tested. Answers range from complete to empty, null or wrongly typed, and the
 * expectations show where a default steps in and where the call fails. Reads go through the
 * client's cache, which has to be cleared before the same address is asked for a new answer.
 */
#include "core/services/user_settings_api_service.h"

#include "domain/json_reader.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

class UserSettingsApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    UserSettingsApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = {}, .timeouts = {}})
    {}

    // At least one matching request must have been sent, since last() needs a non-empty list.
    QByteArray lastBody(const QByteArray &method, const QString &path) const
    {
        return backend.requestsTo(method, path).last().body;
    }

    UserSettingsApiService api{client};
};

TEST_F(UserSettingsApiServiceTest, WritesSendOnlyTheKeysThatAreGiven)
{
    backend.on("PATCH", "/users/me", FakeResponse::json("{}"));
    backend.on("POST", "/users/me/security-pin", FakeResponse::json("{}"));
    backend.on("PUT", "/users/me/shop-timezone", FakeResponse::json("{}"));
    backend.on("PUT", "/users/me/tax", FakeResponse::json("{}"));

    // A null password is left out, while one made only of spaces is sent as typed and not trimmed.
    await(api.updateProfile(QStringLiteral("Nadia"), QString()));
    EXPECT_EQ(lastBody("PATCH", "/users/me"), R"({"name":"Nadia"})");
    await(api.updateProfile(QStringLiteral("Nadia"), QStringLiteral("   ")));
    EXPECT_EQ(lastBody("PATCH", "/users/me"), R"({"name":"Nadia","password":"   "})");

    // Here a missing value is written as an explicit null instead of leaving the key out, and the
    // timezone below does the same.
    await(api.setSecurityPin(std::nullopt, QStringLiteral("pw")));
    EXPECT_EQ(lastBody("POST", "/users/me/security-pin"),
              R"({"securityPin":null,"currentPassword":"pw"})");
    await(api.setShopTimezone(std::nullopt));
    EXPECT_EQ(lastBody("PUT", "/users/me/shop-timezone"), R"({"timezone":null})");

    // Each change is made where it is sent: GCC 12 takes the optional text of a change kept in a
    // table for uninitialised when an optimised build destroys the table.
    const struct
    {
        const char *name;
        // A plain function pointer is enough because the lambdas capture nothing.
        TaxSettingsChange (*change)();
        const char *body;
    } taxCases[] = {
        {"nothing", [] { return TaxSettingsChange{}; }, "{}"},
        {"clearing wins over an id",
         [] { return TaxSettingsChange{.clearTaxId = true, .taxId = QStringLiteral("BIN-1")}; },
         R"({"taxId":null})"},
        {"in key order",
         [] {
             // C++ wants these fields in the order of their declaration. The expected body has
             // another order, so the service decides the order of the keys.
             return TaxSettingsChange{.pricesIncludeTax = false,
                                      .taxEnabled = true,
                                      .taxId = QStringLiteral("BIN-1"),
                                      .taxRateDefault = 7.5};
         },
         R"({"taxEnabled":true,"taxId":"BIN-1","taxRateDefault":7.5,"pricesIncludeTax":false})"},
    };
    for (const auto &c : taxCases) {
        SCOPED_TRACE(c.name);
        const TaxSettingsChange change = c.change();
        await(api.setTaxSettings(change));
        EXPECT_EQ(lastBody("PUT", "/users/me/tax"), QByteArray(c.body));
    }
}

// The e-mail change and the security PIN read nothing of their answer: any 2xx is a success.
TEST_F(UserSettingsApiServiceTest, WritesWhoseAnswerIsIgnoredSucceedOnAny2xx)
{
    // The body OK is not valid JSON, so this answer succeeds only if nobody tries to parse it.
    FakeResponse plainText = FakeResponse::json("OK");
    plainText.contentType = "text/plain";
    const QList<FakeResponse> answers{FakeResponse::json("[]"), FakeResponse::json("true"),
                                      FakeResponse::json("\"ok\""), FakeResponse::json("", 204),
                                      plainText};
    for (const FakeResponse &answer : answers) {
        SCOPED_TRACE(answer.body.toStdString());
        // The three routes get the same answer before the calls, so each call meets each kind of
        // body, including the empty one with status 204.
        for (const char *path : {"/users/me/request-email-change", "/users/me/verify-email-change",
                                 "/users/me/security-pin"})
            backend.on("POST", QString::fromLatin1(path), answer);
        EXPECT_NO_THROW(
            await(api.requestEmailChange(QStringLiteral("pw"), QStringLiteral("new@shop.test"))));
        EXPECT_NO_THROW(await(
            api.verifyEmailChange(QStringLiteral("123456"), QStringLiteral("new@shop.test"))));
        EXPECT_NO_THROW(await(api.setSecurityPin(QStringLiteral("1234"), QStringLiteral("pw"))));
    }
}

TEST_F(UserSettingsApiServiceTest, AnswersFallBackToTheirDefaults)
{
    // The defaults are 10 and 100, used for a missing key and for an empty body alike. The number
    // 12.5 gives 12, but the text "12.5" is no integer and falls back to 10. The text "40" is read
    // as 40, and true is not taken as a number.
    const struct
    {
        const char *answer;
        int cashier;
        int mine;
    } limits[] = {
        {"{}", 10, 100},
        {"", 10, 100},
        {R"({"cashierDiscountPercent":12.5,"myLimitPercent":"40"})", 12, 40},
        {R"({"cashierDiscountPercent":"12.5"})", 10, 100},
        // A fraction is cut, not rounded; a text is read as an integer.
        {R"({"cashierDiscountPercent":12.9,"myLimitPercent":"15"})", 12, 15},
        {R"({"myLimitPercent":true})", 10, 100},
    };
    for (const auto &c : limits) {
        SCOPED_TRACE(c.answer);
        backend.on("GET", "/users/me/discount-limit", FakeResponse::json(c.answer));
        client.cache().clear(); // each case is a new answer, not the cached one
        const DiscountLimitSetting limit = await(api.getDiscountLimit());
        EXPECT_EQ(limit.cashierDiscountPercent, c.cashier);
        EXPECT_EQ(limit.myLimitPercent, c.mine);
    }

    // The absent texts come back empty, while the timezone itself stays unset, so a caller can
    // tell that none was chosen.
    backend.on("GET", "/users/me/shop-timezone", FakeResponse::json(R"({"timezone":null})"));
    const ShopTimezoneSetting zone = await(api.getShopTimezone());
    EXPECT_TRUE(zone.country.isEmpty());
    EXPECT_TRUE(zone.autoTimezone.isEmpty());
    EXPECT_TRUE(zone.organizationTimezone.isEmpty());
    EXPECT_FALSE(zone.timezone.has_value());
    backend.on("GET", "/users/me/shop-timezone", FakeResponse::json(R"({"timezone":5})"));
    // Without this the previous answer would be served again and the wrong type would never be
    // read.
    client.cache().clear();
    EXPECT_THROW(await(api.getShopTimezone()), MalformedResponseException);

    // No token, however the answer leaves it out, keeps the current one.
    for (const QByteArray body : {"{}", "null", "", R"({"token":null})"}) {
        SCOPED_TRACE(body.toStdString());
        backend.on("POST", "/users/me/revoke-sessions", FakeResponse::json(body));
        EXPECT_TRUE(await(api.revokeSessions()).isEmpty());
    }
    // A token in the answer is handed to the caller; an empty result, as in the cases above, means
    // there is no new one.
    backend.on("POST", "/users/me/revoke-sessions", FakeResponse::json(R"({"token":"t-2"})"));
    EXPECT_EQ(await(api.revokeSessions()), QStringLiteral("t-2"));
}

} // namespace
