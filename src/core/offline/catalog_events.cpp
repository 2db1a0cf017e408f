/*
 * Holds one long-running GET open and turns its "data:" lines into calls of a callback.
 * connectStream opens the reply, onMetaData judges its status, onReadyRead splits the bytes into
 * lines, and onFinished decides between stopping and a delayed retry. The generation number ties
 * them together: each handler carries the one it was opened with and does nothing more once the
 * current one differs. As the callback and the client's reaction to a failure may call stop or
 * start, the number is compared again after them.
 */
#include "core/offline/catalog_events.h"

#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/network/http_transfer.h"
#include "core/observability/error_reporter.h"
#include "domain/json_reader.h"

#include <QNetworkReply>

#include <algorithm>

namespace corvanta {

namespace {

const QString kEventsPath = QStringLiteral("/products/events");

// None when the reply ended without an HTTP answer, as when the host cannot be reached; onFinished
// then goes straight to the retry.
std::optional<int> statusOf(const QNetworkReply *reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    return status.isValid() ? std::optional(status.toInt()) : std::nullopt;
}

bool isSuccessStatus(int status)
{
    return status >= 200 && status <= 299;
}

MalformedResponseException streamFault(EventLineReader::Error error)
{
    if (error == EventLineReader::Error::lineTooLong) {
        return MalformedResponseException(
            QStringLiteral("GET %1 sent a line longer than %2 characters")
                .arg(kEventsPath, QString::number(EventLineReader::kMaxLineLength)));
    }
    return MalformedResponseException(
        QStringLiteral("GET %1 sent text that is not UTF-8").arg(kEventsPath));
}

} // namespace

CatalogEvents::CatalogEvents(ApiClient &client, std::function<void()> onRing, Timing timing,
                             QObject *parent)
    : QObject(parent)
    , _client(client)
    , _onRing(std::move(onRing))
    , _timing(timing)
    , _backoff(timing.firstBackoff)
    , _backoffBeforeAnswer(timing.firstBackoff)
{
    _retryTimer.setSingleShot(true);
    connect(&_retryTimer, &QTimer::timeout, this, [this] { connectStream(_retryGeneration); });
}

CatalogEvents::~CatalogEvents()
{
    stop();
}

void CatalogEvents::start()
{
    if (_running)
        return;
    _running = true;
    _backoff = _timing.firstBackoff;
    connectStream(++_generation);
}

// The generation moves on and _reply is cleared before the abort, because the abort runs
// onFinished from inside this call; with the old number still valid it would schedule a retry.
void CatalogEvents::stop()
{
    ++_generation;
    _running = false;
    _connectedBefore = false;
    _retryTimer.stop();
    // Its end, reported at once, belongs to an old generation and is ignored.
    if (QNetworkReply *reply = std::exchange(_reply, nullptr))
        reply->abort();
}

void CatalogEvents::connectStream(quint64 generation)
{
    if (!_running || generation != _generation)
        return;
    QNetworkRequest request(_client.urlFor(kEventsPath));
    for (const auto &[name, value] : _client.sessionHeaders())
        request.setRawHeader(name, value);
    request.setRawHeader("Accept", "text/event-stream");
    // The bearer token goes to the base address only.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(int(_timing.receiveTimeout.count()));

    _answered = false;
    // A fresh reader, so that half a line left from the dropped connection is not joined to the
    // first bytes of this one.
    _lines = EventLineReader();
    QNetworkReply *reply = _manager.get(request);
    _reply = reply;
    connect(reply, &QNetworkReply::metaDataChanged, this,
            [this, reply, generation] { onMetaData(reply, generation); });
    connect(reply, &QNetworkReply::readyRead, this,
            [this, reply, generation] { onReadyRead(reply, generation); });
    connect(reply, &QNetworkReply::finished, this,
            [this, reply, generation] { onFinished(reply, generation); });
}

void CatalogEvents::onMetaData(QNetworkReply *reply, quint64 generation)
{
    if (generation != _generation || _answered)
        return;
    const std::optional<int> status = statusOf(reply);
    // An error answer is judged when it has ended.
    if (!status || !isSuccessStatus(*status))
        return;
    _answered = true;
    // Kept in case the stream proves broken. After waits of 1 s and 2 s the next delay is 4 s: an
    // answer puts it back to 1 s, but a faulty line restores the 4 s for the coming retry.
    _backoffBeforeAnswer = _backoff;
    _backoff = _timing.firstBackoff;
    const bool mayHaveMissedChanges = _connectedBefore;
    _connectedBefore = true;
    if (mayHaveMissedChanges)
        ring(generation);
}

void CatalogEvents::onReadyRead(QNetworkReply *reply, quint64 generation)
{
    // Judges the status here too, so the lines are read even if no metadata signal has been
    // handled yet.
    onMetaData(reply, generation);
    // An aborted reply has nothing left to read.
    if (generation != _generation || !_answered || !reply->isOpen())
        return;
    const QStringList lines = _lines.feed(reply->readAll());
    if (_lines.hasError()) {
        // Not an event stream after all: this connection ends, and a new one is tried later.
        // The delay goes on growing as if the stream had never been answered.
        ErrorReporter::report(std::make_exception_ptr(streamFault(_lines.error())),
                              QStringLiteral("CatalogEvents"));
        _backoff = _backoffBeforeAnswer;
        // The abort leads to onFinished, which schedules the retry with the delay restored above,
        // so the two lines must keep this order.
        reply->abort();
        return;
    }
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1String("data:")) && !ring(generation))
            return;
    }
}

void CatalogEvents::onFinished(QNetworkReply *reply, quint64 generation)
{
    reply->deleteLater();
    if (generation != _generation)
        return;
    _reply = nullptr;
    // Takes the bytes that are still unread before the end is judged. The body of an error answer
    // stays in the reply, since reading starts only after a success status.
    onReadyRead(reply, generation);
    if (generation != _generation)
        return;
    if (const std::optional<int> status = statusOf(reply); status && !_answered) {
        _client.reactToFailure(ApiException(ApiErrorKind::BadResponse,
                                            QStringLiteral("GET ") + kEventsPath +
                                                QStringLiteral(" answered ") +
                                                QString::number(*status),
                                            answerOf(*reply)));
        if (generation != _generation)
            return;
        // The session may not read the store: trying again cannot help.
        if (*status == 401 || *status == 403) {
            stop();
            return;
        }
    }
    scheduleRetry(generation);
}

bool CatalogEvents::ring(quint64 generation)
{
    // The callback may destroy this object, so the pointer is checked before _generation is read.
    const QPointer self(this);
    _onRing();
    return self && generation == _generation;
}

void CatalogEvents::scheduleRetry(quint64 generation)
{
    if (!_running || generation != _generation)
        return;
    _retryGeneration = generation;
    // The current delay is used first and doubled for the next time. With the default timing,
    // failures in a row wait 1, 2, 4, 8, 16 and then 30 s, as 32 is cut to the maximum.
    _retryTimer.start(_backoff);
    _backoff = std::min(_backoff * 2, _timing.maxBackoff);
}

} // namespace corvanta
