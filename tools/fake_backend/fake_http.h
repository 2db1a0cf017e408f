#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <chrono>
#include <optional>
#include <utility>

namespace corvanta::fake {

using HeaderList = QList<std::pair<QByteArray, QByteArray>>;

// One request as the backend received it.
struct RecordedRequest
{
    QByteArray method;
    // Below the "/api" prefix and percent-encoded as sent ("/products/a%2Fb"). A request outside
    // the prefix keeps its whole path.
    QString path;
    // The query as sent, without "?".
    QByteArray rawQuery;
    QUrlQuery query;
    // Names in lower case, in the order the server parsed them.
    HeaderList headers;
    QByteArray body;
    // The decoded values of the matching route's ":name" segments.
    QHash<QString, QString> pathParams;

    // Names are compared without regard to case; an absent header gives nothing.
    std::optional<QByteArray> header(QByteArrayView name) const;
    // Fully decoded; an absent item gives nothing.
    std::optional<QString> queryValue(const QString &name) const;
};

// What a route answers.
struct FakeResponse
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    HeaderList headers;

    static FakeResponse json(QByteArray body, int status = 200);
    // A backend error: a JSON object with "code" and "message".
    static FakeResponse error(int status, const QString &code, const QString &message);
    FakeResponse withHeader(QByteArray name, QByteArray value) const;
};

// A misbehaviour injected into a route. The parts combine in this order: wait for the delay, hang
// until released, then drop the connection or answer (with `response` in place of the route's own
// answer, when set), writing the body slowly when asked.
struct Fault
{
    std::chrono::milliseconds delay{0};
    bool hang = false;
    // Qt's network access sends a request once more, whatever its method, when the connection
    // closes before any answer: a drop that applies once is never seen by the caller.
    bool drop = false;
    std::optional<FakeResponse> response;
    // Pause between small pieces of the body; zero writes it at once.
    std::chrono::milliseconds slowBody{0};
    // How many requests it still applies to; -1 for every one until cleared.
    int count = -1;

    static Fault answer(FakeResponse response);
    static Fault delayed(std::chrono::milliseconds delay);
    static Fault hanging();
    static Fault dropped();
    static Fault slow(std::chrono::milliseconds pausePerPiece);
    Fault once() const;
};

} // namespace corvanta::fake
