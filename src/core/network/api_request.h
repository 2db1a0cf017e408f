#pragma once

#include "core/network/api_response.h"
#include "core/network/cancel_token.h"
#include "core/network/http_transfer.h"
#include "domain/json.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>
#include <utility>

namespace corvanta {

enum class HttpMethod { Get, Post, Put, Patch, Delete };

// What a caller may add to a request besides its method and path. Every member has a default,
// so callers name only what they set: {.query = {{"page", "2"}}, .noCache = true}.
struct ApiRequestOptions
{
    // Query parameters in this order; names and values are fully percent-encoded.
    QList<std::pair<QString, QString>> query{};
    // Sent as JSON.
    std::optional<JsonValue> body{};
    // Sent byte for byte in place of a JSON body, with `rawContentType` as its content type.
    std::optional<QByteArray> rawBody{};
    QByteArray rawContentType{};
    // Replaces the client's own time limits for this request alone.
    std::optional<TransferTimeouts> timeouts{};
    // Sent as given, except that a stored session token replaces any "Authorization" here; an
    // "x-store-id" here addresses another store than the active one.
    HttpHeaders headers{};
    // GET only: answered by the network alone, neither from the cache (not even when the network
    // fails) nor joined to an identical request; the answer is still kept for other requests.
    bool noCache = false;
    // GET only: always asks the network, and the answer replaces the cached one.
    bool refresh = false;
    // GET only: how old a cached answer may be to be served; 120 s when not given.
    std::optional<std::chrono::milliseconds> staleTime{};
    std::optional<CancelToken> cancelToken{};
    // The body of a successful JSON answer comes as its bytes in ApiResponse::jsonBytes, checked
    // to be JSON but not decoded, for callers that read large answers straight into records.
    // Cached apart from the decoded answers of the same request.
    bool keepJsonBytes = false;
    // The largest answer body taken, in bytes; answer_limits::kBody when not given. A larger one
    // is refused before it is read to its end: a success fails with MalformedResponseException,
    // an error answer keeps its status without its body.
    std::optional<qint64> maxBodySize{};
};

// The security PIN the backend asked for: none given, a wrong one given, or none set up yet.
enum class SecurityPinReason { required, invalid, notSetup };

} // namespace corvanta
