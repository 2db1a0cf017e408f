#pragma once

#include "core/network/answer_limits.h"
#include "core/network/api_response.h"
#include "core/network/cancel_token.h"

#include <QByteArray>
#include <QNetworkRequest>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QIODevice;
class QNetworkAccessManager;
class QNetworkReply;

namespace corvanta {

struct TransferTimeouts
{
    // Longest wait for the connection, and for each step of writing the request.
    std::chrono::milliseconds connect{10000};
    // Longest silence of the server once the request is written.
    std::chrono::milliseconds receive{10000};
};

// How the JSON body of a success reaches the caller: decoded into ApiResponse::data, or as its
// bytes in ApiResponse::jsonBytes. Error answers are always decoded.
enum class JsonBody { decoded, bytes };

// One round trip: sends the request and reads the whole answer. An answer with a status from 200
// to 299 is returned; any other status, a transport failure, a time-out and a cancel throw
// ApiException; a success whose JSON body cannot be decoded throws MalformedResponseException. A
// body larger than `maxBodySize` bytes is not read to its end: a success throws
// MalformedResponseException, any other status ApiException with the status and no body.
QCoro::Task<ApiResponse> transfer(QNetworkAccessManager *manager, QNetworkRequest request,
                                  QByteArray verb, QByteArray body, TransferTimeouts timeouts,
                                  std::optional<CancelToken> cancel,
                                  JsonBody jsonBody = JsonBody::decoded,
                                  qint64 maxBodySize = answer_limits::kBody);

// What a reply that has its status carries: the status, the headers and the body read so far,
// decoded as JSON when the answer says it is JSON. A success whose JSON body cannot be decoded
// throws MalformedResponseException; an error answer that cannot be keeps its text.
ApiResponse answerOf(QNetworkReply &reply, JsonBody jsonBody = JsonBody::decoded);

// Bytes received so far and the whole size, below 1 while the size is unknown.
using DownloadProgress = std::function<void(qint64 received, qint64 total)>;

// A GET whose body is written to `sink` as it arrives, for bodies too large to hold in memory.
// Failures throw as transfer's do; a sink that cannot take the bytes throws std::runtime_error.
QCoro::Task<> download(QNetworkAccessManager *manager, QNetworkRequest request, QIODevice *sink,
                       TransferTimeouts timeouts, DownloadProgress progress);

} // namespace corvanta
