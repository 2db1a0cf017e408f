/*
 * Reads and changes the signed-in user's account and shop settings under one base path. Methods
 * build a path and an optional JSON body, then pass both to one of two helpers: sendSettings
 * returns the answer untouched, while sendJson also demands an object from it. Methods that yield
 * a setting parse that object into a small value type; those that yield nothing ignore the answer.
 * No state is kept between calls, so each getter asks the backend again.
 */
#include "core/services/user_settings_api_service.h"

#include "core/network/api_client.h"
#include "core/observability/secret_scrubber.h"
#include "domain/json_body.h"
#include "domain/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvanta {

namespace {

const QString kMe = QStringLiteral("/users/me");
const QString kNewEmail = QStringLiteral("newEmail");
const QString kCurrentPassword = QStringLiteral("currentPassword");

// Path and body are taken by value: nothing the caller made lives across the wait. The answer as it
// came: a write whose answer is not read succeeds on any 2xx, whatever its body.
QCoro::Task<JsonValue> sendSettings(ApiClient *client, HttpMethod method, QString path,
                                    std::optional<JsonValue> body)
{
    // An absent body stays absent here, which is how the reads and revokeSessions send a request
    // without one.
    ApiRequestOptions options{.body = std::move(body)};
    const ApiResponse answer = co_await client->send(method, path, std::move(options));
    co_return answer.data;
}

// For calls whose answer is needed: the object is taken through objectBody, whereas callers of
// sendSettings accept whatever body arrives.
QCoro::Task<JsonObject> sendJson(ApiClient *client, HttpMethod method, QString path,
                                 std::optional<JsonValue> body)
{
    const JsonValue answer = co_await sendSettings(client, method, path, std::move(body));
    co_return objectBody(answer, "answer");
}

// A number cut to its integer part, else a text that reads as an integer, else the fallback.
int readPercent(const JsonValue &value, int fallback)
{
    // Numbers are cut toward zero, so 12.9 gives 12 and -3.7 gives -3. No 0 to 100 range is
    // enforced.
    if (value.isInteger() || value.isDouble()) {
        const double number = std::trunc(value.toDouble());
        // NaN and infinities must be caught before the clamp, because converting NaN to int is
        // undefined.
        if (!std::isfinite(number))
            return fallback;
        // Clamping comes before the cast, since casting a double outside the range of int is
        // undefined; 1e12 becomes 2147483647.
        return int(std::clamp(number, double(std::numeric_limits<int>::min()),
                              double(std::numeric_limits<int>::max())));
    }
    bool ok = false;
    // Text must be a whole decimal integer: "15" gives 15, but "12.5" leaves ok false and gives
    // the fallback. Booleans, null and missing values also end there, as ok is never set for them.
    const int parsed = value.isString() ? value.toString().toInt(&ok, 10) : 0;
    return ok ? parsed : fallback;
}

} // namespace

// The fallbacks repeat the member defaults in the header, so keep both in step. An empty object
// gives 10 and 100; a cashier value of "15" alone gives 15 and 100.
DiscountLimitSetting DiscountLimitSetting::fromJson(const JsonObject &json)
{
    return {readPercent(json.value(QStringLiteral("cashierDiscountPercent")), 10),
            readPercent(json.value(QStringLiteral("myLimitPercent")), 100)};
}

// Only the chosen timezone stays optional, because its absence means automatic; the other fields
// turn a missing value into empty text.
ShopTimezoneSetting ShopTimezoneSetting::fromJson(const JsonObject &json)
{
    return {JsonReader::strOrNull(json, "country").value_or(QString()),
            JsonReader::strOrNull(json, "autoTimezone").value_or(QString()),
            JsonReader::strOrNull(json, "timezone"),
            JsonReader::strOrNull(json, "organizationTimezone").value_or(QString())};
}

// Builds a partial update: a field that is not set gets no key at all, which differs from sending
// null. With only taxEnabled set to false the body is {"taxEnabled": false}, since the test is on
// presence and not on the value. A change with nothing set gives an empty object.
JsonObject TaxSettingsChange::toJson() const
{
    JsonObject body;
    if (taxEnabled)
        body.insert(QStringLiteral("taxEnabled"), *taxEnabled);
    // Clearing needs an explicit null, as leaving the key out means no change. Testing it first
    // makes it win when taxId is set too.
    if (clearTaxId)
        body.insert(QStringLiteral("taxId"), JsonValue(nullptr));
    else if (taxId)
        body.insert(QStringLiteral("taxId"), *taxId);
    if (taxRateDefault)
        body.insert(QStringLiteral("taxRateDefault"), *taxRateDefault);
    if (pricesIncludeTax)
        body.insert(QStringLiteral("pricesIncludeTax"), *pricesIncludeTax);
    return body;
}

QCoro::Task<JsonObject> UserSettingsApiService::updateProfile(QString name, QString password) const
{
    JsonObject body{{QStringLiteral("name"), name}};
    // An empty password means the user is not changing it, so the key is left out instead of
    // sending empty text.
    if (!password.isEmpty())
        body.insert(QStringLiteral("password"), password);
    const QString path = kMe;
    const std::optional<JsonValue> sent = JsonValue(body);
    // Any answer that is not an object counts as an empty one: the name sent then stands.
    const JsonValue answer = co_await sendSettings(_client, HttpMethod::Patch, path, sent);
    co_return answer.isMap() ? answer.toMap() : JsonObject();
}

// Only asks for the change; the same new address goes out again with the code in
// verifyEmailChange.
QCoro::Task<> UserSettingsApiService::requestEmailChange(QString currentPassword,
                                                         QString newEmail) const
{
    const std::optional<JsonValue> body =
        JsonValue(JsonObject{{kNewEmail, newEmail}, {kCurrentPassword, currentPassword}});
    const QString path = kMe + QStringLiteral("/request-email-change");
    co_await sendSettings(_client, HttpMethod::Post, path, body);
}

QCoro::Task<> UserSettingsApiService::verifyEmailChange(QString code, QString newEmail) const
{
    // Registers the code before the request is made, so that it is already known as a secret while
    // the request is under way. Keep this ahead of the send.
    rememberSentSecret(code);
    const std::optional<JsonValue> body =
        JsonValue(JsonObject{{kNewEmail, newEmail}, {QStringLiteral("code"), code}});
    const QString path = kMe + QStringLiteral("/verify-email-change");
    co_await sendSettings(_client, HttpMethod::Post, path, body);
}

QCoro::Task<> UserSettingsApiService::setSecurityPin(std::optional<QString> pin,
                                                     QString currentPassword) const
{
    // The key is present in both cases: a PIN goes as text and a missing one as null. Leaving it
    // out would no longer state that the PIN is to be removed.
    const std::optional<JsonValue> body = JsonValue(
        JsonObject{{QStringLiteral("securityPin"), pin ? JsonValue(*pin) : JsonValue(nullptr)},
                   {kCurrentPassword, currentPassword}});
    const QString path = kMe + QStringLiteral("/security-pin");
    co_await sendSettings(_client, HttpMethod::Post, path, body);
}

// A missing token gives an empty string instead of an exception, so the caller must test for ""
// before replacing the token it holds.
QCoro::Task<QString> UserSettingsApiService::revokeSessions() const
{
    const QString path = kMe + QStringLiteral("/revoke-sessions");
    const std::optional<JsonValue> noBody;
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Post, path, noBody);
    co_return JsonReader::strOrNull(answer, "token").value_or(QString());
}

QCoro::Task<DiscountLimitSetting> UserSettingsApiService::getDiscountLimit() const
{
    const QString path = kMe + QStringLiteral("/discount-limit");
    const std::optional<JsonValue> noBody;
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Get, path, noBody);
    co_return DiscountLimitSetting::fromJson(answer);
}

// Returns the limits read from the answer, not the percent passed in, so the caller sees what the
// backend reports. The percent is sent without a range check.
QCoro::Task<DiscountLimitSetting> UserSettingsApiService::setDiscountLimit(int percent) const
{
    const QString path = kMe + QStringLiteral("/discount-limit");
    const std::optional<JsonValue> body =
        JsonValue(JsonObject{{QStringLiteral("cashierDiscountPercent"), percent}});
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Put, path, body);
    co_return DiscountLimitSetting::fromJson(answer);
}

QCoro::Task<ShopTimezoneSetting> UserSettingsApiService::getShopTimezone() const
{
    const QString path = kMe + QStringLiteral("/shop-timezone");
    const std::optional<JsonValue> noBody;
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Get, path, noBody);
    co_return ShopTimezoneSetting::fromJson(answer);
}

// A missing zone is sent as null to choose automatic. The result comes from the answer, so it also
// carries the zones reported after the change.
QCoro::Task<ShopTimezoneSetting>
UserSettingsApiService::setShopTimezone(std::optional<QString> zone) const
{
    const QString path = kMe + QStringLiteral("/shop-timezone");
    const std::optional<JsonValue> body = JsonValue(
        JsonObject{{QStringLiteral("timezone"), zone ? JsonValue(*zone) : JsonValue(nullptr)}});
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Put, path, body);
    co_return ShopTimezoneSetting::fromJson(answer);
}

QCoro::Task<ShopTaxSettings> UserSettingsApiService::getTaxSettings() const
{
    const QString path = kMe + QStringLiteral("/tax");
    const std::optional<JsonValue> noBody;
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Get, path, noBody);
    co_return ShopTaxSettings::fromJson(answer);
}

// The change travels as a partial body, but the result is the settings object read from the
// answer, so a caller can replace its whole copy with it.
QCoro::Task<ShopTaxSettings> UserSettingsApiService::setTaxSettings(TaxSettingsChange change) const
{
    const QString path = kMe + QStringLiteral("/tax");
    const std::optional<JsonValue> body = JsonValue(change.toJson());
    const JsonObject answer = co_await sendJson(_client, HttpMethod::Put, path, body);
    co_return ShopTaxSettings::fromJson(answer);
}

} // namespace corvanta
