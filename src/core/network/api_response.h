#pragma once

#include "domain/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <utility>

namespace corvanta {

// Header lines in the order they were sent or received; names compare case-insensitively.
using HttpHeaders = QList<std::pair<QByteArray, QByteArray>>;

// The value of the first header with that name, or an empty array when there is none.
QByteArray headerValue(const HttpHeaders &headers, QByteArrayView name);

// Sets a header, replacing every line with the same name.
void setHeader(HttpHeaders &headers, const QByteArray &name, const QByteArray &value);

bool hasHeader(const HttpHeaders &headers, QByteArrayView name);

// An answer of the backend. `data` is the decoded body: JSON when the answer says it is JSON,
// otherwise its text, and null when the body is empty or kept in `jsonBytes`. Copies are
// independent: changing one answer's data never changes the cache or another caller's answer.
struct ApiResponse
{
    int statusCode = 0;
    HttpHeaders headers;
    JsonValue data;
    // The JSON body of a success, undecoded, when the request asked for it (keepJsonBytes).
    QByteArray jsonBytes;
    // Where the answer came from when it did not come from this request's own round trip.
    bool isFromCache = false;
    bool isFromExpiredCache = false;
    bool isCoalesced = false;

    QByteArray header(QByteArrayView name) const { return headerValue(headers, name); }
};

} // namespace corvanta
