/*
 * Looks up values in a recorded request and builds the plain values that describe an answer or a
 * fault. Each static Fault builder sets one field and leaves the others at their defaults, so
 * faults are combined by setting more fields on the result.
 */
#include "fake_backend/fake_http.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace corvanta::fake {

std::optional<QByteArray> RecordedRequest::header(QByteArrayView name) const
{
    // The first match in list order wins: of a repeated header, only the first value is returned.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

std::optional<QString> RecordedRequest::queryValue(const QString &name) const
{
    // queryItemValue gives an empty string for an absent item too, so without this check "?q=" and
    // no "q" would look alike.
    if (!query.hasQueryItem(name))
        return std::nullopt;
    return query.queryItemValue(name, QUrl::FullyDecoded);
}

FakeResponse FakeResponse::json(QByteArray body, int status)
{
    FakeResponse response;
    response.status = status;
    response.body = std::move(body);
    return response;
}

FakeResponse FakeResponse::error(int status, const QString &code, const QString &message)
{
    const QJsonObject body{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    return json(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
}

FakeResponse FakeResponse::withHeader(QByteArray name, QByteArray value) const
{
    FakeResponse response = *this;
    // Appends without replacing, so using a name twice keeps both entries.
    response.headers.append({std::move(name), std::move(value)});
    return response;
}

Fault Fault::answer(FakeResponse response)
{
    Fault fault;
    fault.response = std::move(response);
    return fault;
}

Fault Fault::delayed(std::chrono::milliseconds delay)
{
    Fault fault;
    fault.delay = delay;
    return fault;
}

Fault Fault::hanging()
{
    Fault fault;
    fault.hang = true;
    return fault;
}

Fault Fault::dropped()
{
    Fault fault;
    fault.drop = true;
    return fault;
}

Fault Fault::slow(std::chrono::milliseconds pausePerPiece)
{
    Fault fault;
    fault.slowBody = pausePerPiece;
    return fault;
}

Fault Fault::once() const
{
    Fault fault = *this;
    // Only the copy is limited; the fault it was called on keeps its own count.
    fault.count = 1;
    return fault;
}

} // namespace corvanta::fake
