#include "core/network/http_transfer.h"

#include "core/network/api_exception.h"
#include "core/network/network_failure.h"
#include "core/platform/delete_later.h"
#include "domain/json_reader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <QCoroNetworkReply>

#include <limits>

namespace corvanta {

namespace {

// Times the phases of a reply and aborts it when one takes too long or when its body grows beyond
// `maxBody`. Qt reports an abort as a cancel, so the watch remembers why it aborted.
class TransferWatch
{
public:
    TransferWatch(QNetworkReply *reply, TransferTimeouts timeouts, qint64 maxBody)
        : _timeouts(timeouts)
    {
        _timer.setSingleShot(true);
        QObject::connect(&_timer, &QTimer::timeout, reply, [this, reply] {
            _expired = _phase == Phase::Connecting ? ApiErrorKind::ConnectionTimeout
                       : _phase == Phase::Sending  ? ApiErrorKind::SendTimeout
                                                   : ApiErrorKind::ReceiveTimeout;
            // Not at once: the abort finishes the reply, and with it the transfer that owns
            // this timer.
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        });
        QObject::connect(reply, &QNetworkReply::uploadProgress, &_timer, [this](qint64 sent) {
            if (_phase == Phase::Receiving || sent == 0)
                return;
            _phase = Phase::Sending;
            _timer.start(_timeouts.connect);
        });
        const auto receiving = [this] {
            _phase = Phase::Receiving;
            _timer.start(_timeouts.receive);
        };
        QObject::connect(reply, &QNetworkReply::requestSent, &_timer, receiving);
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &_timer, receiving);
        QObject::connect(reply, &QNetworkReply::downloadProgress, &_timer, receiving);
        // The announced size refuses a large body before it comes; the bytes held so far, one
        // that announces none or announces less. Qt holds back progress signals that come close
        // together, not the arrival of bytes.
        const auto measure = [this, reply, maxBody](qint64 held, qint64 announced) {
            if (_tooLarge || (held <= maxBody && announced <= maxBody))
                return;
            _tooLarge = true;
            QMetaObject::invokeMethod(reply, &QNetworkReply::abort, Qt::QueuedConnection);
        };
        QObject::connect(reply, &QNetworkReply::downloadProgress, &_timer,
                         [measure](qint64, qint64 total) { measure(0, total); });
        QObject::connect(reply, &QNetworkReply::readyRead, &_timer,
                         [reply, measure] { measure(reply->bytesAvailable(), -1); });
        _timer.start(_timeouts.connect);
    }

    // The body grew beyond its largest size; the reply is aborted, or about to be.
    bool tooLarge() const { return _tooLarge; }

    // The time-out that aborted the reply, if one did.
    std::optional<ApiErrorKind> expired(const QNetworkReply *reply) const
    {
        if (reply->error() != QNetworkReply::OperationCanceledError)
            return std::nullopt;
        return _expired;
    }

private:
    enum class Phase { Connecting, Sending, Receiving };

    TransferTimeouts _timeouts;
    QTimer _timer;
    Phase _phase = Phase::Connecting;
    std::optional<ApiErrorKind> _expired;
    bool _tooLarge = false;
};

// Errors below 100 are failures of the connection itself; the others are Qt's reading of an
// answer that did arrive (its status), which the status decides instead.
bool isConnectionFailure(QNetworkReply::NetworkError error)
{
    return error > QNetworkReply::NoError && error < QNetworkReply::ProxyConnectionRefusedError;
}

bool isSuccess(int status)
{
    return status >= 200 && status <= 299;
}

bool isJsonType(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').constFirst().trimmed().toLower();
    return mime == "application/json" || mime.endsWith("+json");
}

// JSON when the answer says so, otherwise its text; null when empty or kept as bytes. An error
// answer whose JSON cannot be decoded keeps its text, so that the failure still shows its status.
void readBody(ApiResponse &response, const QByteArray &bytes, const QByteArray &contentType,
              JsonBody jsonBody)
{
    response.data = JsonValue(JsonValue::Null);
    if (bytes.isEmpty())
        return;
    const bool success = isSuccess(response.statusCode);
    if (isJsonType(contentType)) {
        try {
            if (success && jsonBody == JsonBody::bytes) {
                checkJson(bytes);
                response.jsonBytes = bytes;
            } else {
                response.data = parseJson(bytes);
            }
            return;
        } catch (const JsonSyntaxError &error) {
            if (success)
                throw MalformedResponseException(QString::fromUtf8(error.what()));
        }
    }
    response.data = QString::fromUtf8(bytes);
}

QNetworkReply *send(QNetworkAccessManager *manager, const QNetworkRequest &request,
                    const QByteArray &verb, const QByteArray &body)
{
    if (verb == "GET")
        return manager->get(request);
    if (verb == "POST")
        return manager->post(request, body);
    if (verb == "PUT")
        return manager->put(request, body);
    return manager->sendCustomRequest(request, verb, body);
}

// The status of a finished reply. Throws ApiException for a time-out or a failure of the
// connection.
int settledStatus(const QNetworkReply *reply, const TransferWatch &watch, const QString &name)
{
    if (const auto expired = watch.expired(reply))
        throw ApiException(*expired, name + QStringLiteral(" timed out"));
    const QNetworkReply::NetworkError error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid() || isConnectionFailure(error)) {
        throw ApiException(transportFailureKind(error),
                           name + QStringLiteral(": ") + reply->errorString());
    }
    return status.toInt();
}

ApiException badResponse(const QString &name, ApiResponse response, const QString &note = {})
{
    return ApiException(ApiErrorKind::BadResponse,
                        name + QStringLiteral(" answered ") + QString::number(response.statusCode) +
                            note,
                        std::move(response));
}

QString sizeText(qint64 bytes)
{
    constexpr qint64 kKilobyte = 1024;
    if (bytes % (kKilobyte * kKilobyte) == 0)
        return QStringLiteral("%1 MB").arg(bytes / (kKilobyte * kKilobyte));
    if (bytes % kKilobyte == 0)
        return QStringLiteral("%1 KB").arg(bytes / kKilobyte);
    return QStringLiteral("%1 bytes").arg(bytes);
}

// An answer whose body is larger than the request takes. An error answer still fails by its
// status, without its body; a success is not the answer the caller asked for.
[[noreturn]] void refuseLargeBody(const QString &name, QNetworkReply &reply, qint64 maxBody)
{
    const QString limit = sizeText(maxBody);
    const QVariant status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && !isSuccess(status.toInt())) {
        ApiResponse response;
        response.statusCode = status.toInt();
        response.headers = reply.rawHeaderPairs();
        response.data = JsonValue(JsonValue::Null);
        throw badResponse(name, std::move(response),
                          QStringLiteral(" with a body of more than ") + limit +
                              QStringLiteral(" (not read)"));
    }
    throw MalformedResponseException(name + QStringLiteral(" answered with a body of more than ") +
                                     limit +
                                     QStringLiteral(", which answers of its kind never "
                                                    "need: refused"));
}

} // namespace

ApiResponse answerOf(QNetworkReply &reply, JsonBody jsonBody)
{
    ApiResponse response;
    response.statusCode = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    response.headers = reply.rawHeaderPairs();
    readBody(response, reply.readAll(), reply.rawHeader("Content-Type"), jsonBody);
    return response;
}

QCoro::Task<ApiResponse> transfer(QNetworkAccessManager *manager, QNetworkRequest request,
                                  QByteArray verb, QByteArray body, TransferTimeouts timeouts,
                                  std::optional<CancelToken> cancel, JsonBody jsonBody,
                                  qint64 maxBodySize)
{
    const QString name = QString::fromLatin1(verb) + QLatin1Char(' ') + request.url().path();
    if (cancel && cancel->isCancelled())
        throw ApiException(ApiErrorKind::Cancelled, name + QStringLiteral(" was cancelled"));

    const std::unique_ptr<QNetworkReply, DeleteLater> reply(send(manager, request, verb, body));
    TransferWatch watch(reply.get(), timeouts, maxBodySize);
    // Queued, so that a caller who cancels is not re-entered by its own failing request.
    if (cancel) {
        QObject::connect(cancel->state(), &CancelState::cancelled, reply.get(),
                         &QNetworkReply::abort, Qt::QueuedConnection);
    }
    co_await reply.get();

    if (watch.tooLarge() || reply->bytesAvailable() > maxBodySize)
        refuseLargeBody(name, *reply, maxBodySize);
    settledStatus(reply.get(), watch, name);
    ApiResponse response = answerOf(*reply, jsonBody);
    if (!isSuccess(response.statusCode))
        throw badResponse(name, std::move(response));
    co_return response;
}

QCoro::Task<> download(QNetworkAccessManager *manager, QNetworkRequest request, QIODevice *sink,
                       TransferTimeouts timeouts, DownloadProgress progress)
{
    const QString name = QStringLiteral("GET ") + request.url().path();
    const std::unique_ptr<QNetworkReply, DeleteLater> reply(manager->get(request));
    // The body goes to the sink, not to memory: its size is the sink's business.
    TransferWatch watch(reply.get(), timeouts, std::numeric_limits<qint64>::max());
    QNetworkReply *const network = reply.get();
    bool sinkFailed = false;
    // Only a successful answer's body goes to the sink; an error body stays for the failure.
    const auto succeeding = [network] {
        const QVariant status = network->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        return status.isValid() && isSuccess(status.toInt());
    };
    const auto drain = [network, sink, &sinkFailed, succeeding] {
        if (sinkFailed || !succeeding())
            return;
        const QByteArray chunk = network->readAll();
        if (sink->write(chunk) != chunk.size()) {
            sinkFailed = true;
            QMetaObject::invokeMethod(network, &QNetworkReply::abort, Qt::QueuedConnection);
        }
    };
    QObject::connect(network, &QNetworkReply::readyRead, network, drain);
    QObject::connect(network, &QNetworkReply::downloadProgress, network,
                     [&progress, succeeding](qint64 received, qint64 total) {
                         if (progress && succeeding())
                             progress(received, total);
                     });
    co_await network;

    if (sinkFailed)
        throw std::runtime_error("could not store " + name.toStdString() + ": " +
                                 sink->errorString().toStdString());
    const int status = settledStatus(network, watch, name);
    if (!isSuccess(status))
        throw badResponse(name, answerOf(*network));
    drain();
    if (sinkFailed)
        throw std::runtime_error("could not store " + name.toStdString() + ": " +
                                 sink->errorString().toStdString());
}

} // namespace corvanta
