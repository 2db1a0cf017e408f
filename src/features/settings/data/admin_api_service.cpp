/*
 * Turns the administration calls into HTTP requests and their JSON answers into records. Each
 * method builds a path and, where needed, a body, awaits `send`, and reads the data that comes
 * back; exceptions from the client or the readers pass straight to the caller. The only state is
 * the client pointer, so copies of the service share one client, which must outlive every request
 * started through them.
 */
#include "features/settings/data/admin_api_service.h"

#include "core/network/api_client.h"
#include "core/network/url_encoding.h"
#include "domain/json_body.h"
#include "domain/json_reader.h"
#include "domain/read_each.h"

namespace corvanta {

namespace {

// The key stays in the body with a JSON null, where `createStore` leaves it out altogether.
JsonValue textOrNull(const std::optional<QString> &text)
{
    return text ? JsonValue(*text) : JsonValue(nullptr);
}

// Ids go into the path as one encoded segment each, whatever they hold.
QString below(const char *collection, const QString &id, const char *action = "")
{
    // Only the id is encoded; collection and action go in as written, slashes included. Id "42"
    // with "/invitations" and "/resend" gives "/invitations/42/resend".
    return QString::fromLatin1(collection) + QLatin1Char('/') + encodePathSegment(id) +
           QString::fromLatin1(action);
}

// Path and body come by value, so the coroutine owns them for as long as it is suspended. The
// client is only pointed to.
QCoro::Task<JsonValue> send(ApiClient *client, HttpMethod method, QString path,
                            std::optional<JsonValue> body, bool fresh = false)
{
    // `fresh` travels as the client's refresh option, and an empty `body` stays an empty optional.
    ApiRequestOptions options{.body = std::move(body), .refresh = fresh};
    const ApiResponse answer = co_await client->send(method, path, std::move(options));
    co_return answer.data;
}

} // namespace

QCoro::Task<QList<StoreData>> AdminApiService::getStores(bool fresh) const
{
    const QString path = QStringLiteral("/stores");
    const std::optional<JsonValue> noBody;
    const JsonValue answer = co_await send(_client, HttpMethod::Get, path, noBody, fresh);
    co_return readEach<StoreData>(objectListBody(answer, "stores"));
}

QCoro::Task<StoreData> AdminApiService::createStore(QString name, std::optional<QString> address,
                                                    std::optional<QString> phone) const
{
    // An optional that holds an empty string counts as given, so its key is sent with that empty
    // text.
    JsonObject body{{QStringLiteral("name"), name}};
    if (address)
        body.insert(QStringLiteral("address"), *address);
    if (phone)
        body.insert(QStringLiteral("phone"), *phone);
    const QString path = QStringLiteral("/stores");
    const std::optional<JsonValue> sent = JsonValue(body);
    const JsonValue answer = co_await send(_client, HttpMethod::Post, path, sent);
    // An exception from reading the answer comes after the POST was answered. That is why
    // `saveStore` treats a malformed answer apart from other failures.
    co_return StoreData::fromJson(objectBody(answer, "store"));
}

QCoro::Task<StoreData> AdminApiService::updateStore(QString id, QString name,
                                                    std::optional<QString> address,
                                                    std::optional<QString> phone, bool isActive,
                                                    std::optional<bool> quickSaleEnabled) const
{
    JsonObject body{{QStringLiteral("name"), name},
                    {QStringLiteral("address"), textOrNull(address)},
                    {QStringLiteral("phone"), textOrNull(phone)},
                    {QStringLiteral("isActive"), isActive}};
    // Three cases: true and false are sent as such, while no value leaves the key out, so the
    // request says nothing about the flag.
    if (quickSaleEnabled)
        body.insert(QStringLiteral("quickSaleEnabled"), *quickSaleEnabled);
    const QString path = below("/stores", id);
    const std::optional<JsonValue> sent = JsonValue(body);
    const JsonValue answer = co_await send(_client, HttpMethod::Put, path, sent);
    co_return StoreData::fromJson(objectBody(answer, "store"));
}

QCoro::Task<QList<UserData>> AdminApiService::getUsers(bool fresh) const
{
    const QString path = QStringLiteral("/users");
    const std::optional<JsonValue> noBody;
    const JsonValue answer = co_await send(_client, HttpMethod::Get, path, noBody, fresh);
    // The users come in one of two shapes: a bare list, or a map with the list under "data". Both
    // go through the same reader.
    if (answer.isArray())
        co_return readEach<UserData>(objectListBody(answer, "users"));
    if (answer.isMap())
        co_return readEach<UserData>(
            objectListBody(answer.toMap().value(QStringLiteral("data")), "users"));
    // Any other kind of answer, such as a plain string, gives an empty list instead of an
    // exception.
    co_return QList<UserData>();
}

QCoro::Task<> AdminApiService::deleteUser(QString id) const
{
    const QString path = below("/users", id);
    const std::optional<JsonValue> noBody;
    // The answer is dropped, so an exception is the only sign that the deletion failed.
    co_await send(_client, HttpMethod::Delete, path, noBody);
}

QCoro::Task<QList<InvitationData>> AdminApiService::getInvitations(Instant now, bool fresh) const
{
    const QString path = QStringLiteral("/invitations");
    const std::optional<JsonValue> noBody;
    const JsonValue answer = co_await send(_client, HttpMethod::Get, path, noBody, fresh);
    QList<InvitationData> invitations;
    // `fromJson` needs `now` beside the object, so the rows are built here one by one. All of them
    // get the same instant.
    for (const JsonObject &object : objectListBody(answer, "invitations"))
        invitations.append(InvitationData::fromJson(object, now));
    co_return invitations;
}

QCoro::Task<InvitationData> AdminApiService::createInvitation(QString email, QStringList roles,
                                                              QString assignedStoreId,
                                                              Instant now) const
{
    // Roles keep their order and any duplicates. With no roles the key is still sent, holding an
    // empty array.
    JsonArray roleList;
    for (const QString &role : roles)
        roleList.append(role);
    const std::optional<JsonValue> sent =
        JsonValue(JsonObject{{QStringLiteral("email"), email},
                             {QStringLiteral("roles"), roleList},
                             {QStringLiteral("assignedStoreId"), assignedStoreId}});
    const QString path = QStringLiteral("/invitations");
    const JsonValue answer = co_await send(_client, HttpMethod::Post, path, sent);
    co_return InvitationData::fromJson(objectBody(answer, "invitation"), now);
}

QCoro::Task<> AdminApiService::resendInvitation(QString id) const
{
    // Resending and revoking are POSTs to a path below the invitation, with no body; their answers
    // are not read.
    const QString path = below("/invitations", id, "/resend");
    const std::optional<JsonValue> noBody;
    co_await send(_client, HttpMethod::Post, path, noBody);
}

QCoro::Task<> AdminApiService::revokeInvitation(QString id) const
{
    const QString path = below("/invitations", id, "/revoke");
    const std::optional<JsonValue> noBody;
    co_await send(_client, HttpMethod::Post, path, noBody);
}

} // namespace corvanta
