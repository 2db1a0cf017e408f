/*
 * Turns each account change into one JSON request and waits for it through sendJson. The client
 * pointer is copied out of the object first, and nothing after a wait touches the service, so a
 * short-lived copy of it can start a request; the client itself must outlive the call.
 */
#include "features/profile/data/profile_api_service.h"

#include "core/network/api_client.h"

namespace corvanta {

namespace {

const QString kNewEmail = QStringLiteral("newEmail");

// Path and body are taken by value: nothing the caller made lives across the wait.
QCoro::Task<ApiResponse> sendJson(ApiClient *client, HttpMethod method, QString path,
                                  JsonObject body)
{
    ApiRequestOptions options{.body = JsonValue(body)};
    co_return co_await client->send(method, path, std::move(options));
}

} // namespace

QCoro::Task<JsonObject> ProfileApiService::updateProfile(QString name, QString password) const
{
    ApiClient *client = _client;
    JsonObject body{{QStringLiteral("name"), name}};
    // An empty password means unchanged, so the key is left out instead of being sent with an
    // empty value.
    if (!password.isEmpty())
        body.insert(QStringLiteral("password"), password);
    const QString path = QStringLiteral("/users/me");
    const ApiResponse answer = co_await sendJson(client, HttpMethod::Patch, path, body);
    // An answer that holds a list, a plain value or nothing gives an empty object, so callers must
    // expect missing keys.
    co_return answer.data.isMap() ? answer.data.toMap() : JsonObject();
}

QCoro::Task<> ProfileApiService::requestEmailChange(QString currentPassword, QString newEmail) const
{
    ApiClient *client = _client;
    const JsonObject body{{kNewEmail, newEmail},
                          {QStringLiteral("currentPassword"), currentPassword}};
    const QString path = QStringLiteral("/users/me/request-email-change");
    co_await sendJson(client, HttpMethod::Post, path, body);
}

QCoro::Task<> ProfileApiService::verifyEmailChange(QString code, QString newEmail) const
{
    ApiClient *client = _client;
    const JsonObject body{{kNewEmail, newEmail}, {QStringLiteral("code"), code}};
    const QString path = QStringLiteral("/users/me/verify-email-change");
    co_await sendJson(client, HttpMethod::Post, path, body);
}

} // namespace corvanta
