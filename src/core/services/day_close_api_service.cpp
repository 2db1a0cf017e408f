/*
 * Reads and creates the close of a day through one backend path, with GET for reading and POST for
 * saving. Both methods take their texts by value, so the coroutine keeps its own copies while it
 * waits, and both unwrap the body before parsing it.
 */
#include "core/services/day_close_api_service.h"

#include "core/network/api_client.h"
#include "domain/json_body.h"
#include "domain/json_reader.h"

namespace corvanta {

namespace {

const QString kPath = QStringLiteral("/day-close");

} // namespace

QCoro::Task<DayCloseState> DayCloseApiService::getDayClose(QString businessDate,
                                                           std::optional<QString> from,
                                                           std::optional<QString> to) const
{
    // The date is sent with each request, and the bounds are appended after it only when present.
    ApiRequestOptions options{.query = {{QStringLiteral("businessDate"), businessDate}}};
    if (from)
        options.query.append({QStringLiteral("from"), *from});
    if (to)
        options.query.append({QStringLiteral("to"), *to});
    const ApiResponse answer = co_await _client->get(kPath, std::move(options));
    co_return DayCloseState::fromJson(objectBody(answer.data, "day close"));
}

QCoro::Task<DayCloseRecord> DayCloseApiService::createDayClose(QString businessDate,
                                                               std::optional<QString> from,
                                                               std::optional<QString> to,
                                                               double countedCash,
                                                               double openingFloat) const
{
    // Absent bounds are left out of the body instead of being sent as null, so a save without them
    // has exactly three keys.
    JsonObject body;
    body.insert(QStringLiteral("businessDate"), businessDate);
    if (from)
        body.insert(QStringLiteral("from"), *from);
    if (to)
        body.insert(QStringLiteral("to"), *to);
    // Both amounts are doubles, and the parameters come in the other order, counted cash first;
    // swapped arguments would compile, so callers must keep to the signature.
    body.insert(QStringLiteral("openingFloat"), openingFloat);
    body.insert(QStringLiteral("countedCash"), countedCash);
    ApiRequestOptions options{.body = JsonValue(body)};
    const ApiResponse answer = co_await _client->post(kPath, std::move(options));
    co_return DayCloseRecord::fromJson(objectBody(answer.data, "day close"));
}

} // namespace corvanta
