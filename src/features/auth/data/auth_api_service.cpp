/*
 * Sends the account requests as JSON posts and reads what comes back. Login and the one-time code
 * check both end in a SignInResult, registration ends in a yes or no, and the remaining calls drop
 * the reply, so for them finishing without an exception is the success. Parameters are taken by
 * value and the client pointer is copied before the first wait, so a running request needs neither
 * the caller's strings nor this service object, but the ApiClient has to outlive it.
 */
#include "features/auth/data/auth_api_service.h"

#include "core/network/api_client.h"
#include "core/observability/secret_scrubber.h"
#include "domain/json_reader.h"

namespace corvanta {

namespace {

const QString kEmail = QStringLiteral("email");

// For the two requests that carry nothing but the address: resending a code and asking for a reset
// code.
JsonObject emailBody(const QString &email)
{
    JsonObject body;
    body.insert(kEmail, email);
    return body;
}

// Path and body are taken by value: nothing the caller made lives across the wait.
QCoro::Task<ApiResponse> postJson(ApiClient *api, QString path, JsonObject body)
{
    ApiRequestOptions options{.body = std::move(body)};
    co_return co_await api->post(path, std::move(options));
}

JsonObject bodyOf(const JsonValue &data)
{
    // Checked before any field is read, so a reply that is no map is reported as a wrong body and
    // not as a missing token.
    if (!data.isMap())
        JsonReader::wrongType("(body)", data, "Map");
    return data.toMap();
}

} // namespace

SignInResult SignInResult::fromJson(const JsonValue &json)
{
    const JsonObject body = bodyOf(json);
    SignInResult result;
    result.token = JsonReader::str(body, "token");
    const std::optional<JsonObject> user = JsonReader::objOrNull(body, "user");
    // The user is required although it is read as optional; the value found in its place goes into
    // the report.
    if (!user)
        JsonReader::wrongType("user", body.value(QStringLiteral("user")), "Map");
    result.user = UserInfo::fromJson(*user);
    for (const JsonObject &store : JsonReader::objects(body, "stores"))
        result.stores.append(StoreInfo::fromJson(store));
    return result;
}

QCoro::Task<SignInResult> AuthApiService::login(QString email, QString password)
{
    // A copy in the coroutine's own frame, so nothing after the wait reaches through `this`.
    ApiClient *api = _api;
    const JsonObject body{{kEmail, email}, {QStringLiteral("password"), password}};
    const QString path = QStringLiteral("/auth/login");
    const ApiResponse response = co_await postJson(api, path, body);
    // Parsing runs after the wait inside the same task, so a malformed reply reaches the caller
    // the same way as a failed request.
    co_return SignInResult::fromJson(response.data);
}

QCoro::Task<bool> AuthApiService::registerAccount(Registration registration)
{
    ApiClient *api = _api;
    const JsonObject body{{QStringLiteral("name"), registration.name},
                          {kEmail, registration.email},
                          {QStringLiteral("password"), registration.password},
                          {QStringLiteral("organizationName"), registration.organizationName},
                          {QStringLiteral("storeName"), registration.storeName},
                          {QStringLiteral("country"), registration.country}};
    const QString path = QStringLiteral("/auth/register");
    const ApiResponse response = co_await postJson(api, path, body);
    // Only a real true asks for the code; anything else leads to the sign-in page.
    const JsonValue flag = response.data.toMap().value(QStringLiteral("verificationRequired"));
    co_return flag.isTrue();
}

QCoro::Task<SignInResult> AuthApiService::verifyOtp(QString email, QString code)
{
    ApiClient *api = _api;
    // Done before the request goes out, so the code is already registered if the request fails and
    // the failure gets reported.
    rememberSentSecret(code);
    const JsonObject body{{kEmail, email}, {QStringLiteral("code"), code}};
    const QString path = QStringLiteral("/auth/verify-otp");
    const ApiResponse response = co_await postJson(api, path, body);
    co_return SignInResult::fromJson(response.data);
}

QCoro::Task<> AuthApiService::resendOtp(QString email)
{
    ApiClient *api = _api;
    const QString path = QStringLiteral("/auth/resend-otp");
    const JsonObject body = emailBody(email);
    // Only the exception matters here; the reply's content is not looked at.
    co_await postJson(api, path, body);
}

QCoro::Task<> AuthApiService::forgotPassword(QString email)
{
    ApiClient *api = _api;
    const QString path = QStringLiteral("/auth/forgot-password");
    const JsonObject body = emailBody(email);
    co_await postJson(api, path, body);
}

QCoro::Task<> AuthApiService::resetPassword(QString email, QString code, QString password)
{
    ApiClient *api = _api;
    // As in verifyOtp, the code is registered before anything can fail.
    rememberSentSecret(code);
    const JsonObject body{
        {kEmail, email}, {QStringLiteral("code"), code}, {QStringLiteral("password"), password}};
    const QString path = QStringLiteral("/auth/reset-password");
    co_await postJson(api, path, body);
}

} // namespace corvanta
