#include "core/sync/sync_engine.h"

#include "core/db/app_database.h"
#include "core/db/json_text.h"
#include "core/network/answer_limits.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/observability/error_reporter.h"
#include "core/platform/app_lifecycle.h"
#include "core/platform/clock.h"
#include "core/platform/connectivity_monitor.h"
#include "domain/json_reader.h"

#include <QCoroFuture>

#include <algorithm>
#include <memory>

namespace corvanta {

namespace {

constexpr std::chrono::seconds kMaxBackoff{300};
constexpr std::chrono::seconds kDefaultRetryAfter{300};

// "retry-after" as whole seconds; a date or anything else gives none.
std::optional<std::chrono::seconds> retryAfter(const ApiException &failure)
{
    const QByteArray value = failure.response()->header("retry-after").trimmed();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (value.isEmpty() || !std::all_of(value.begin(), value.end(), isDigit))
        return std::nullopt;
    bool ok = false;
    const qint64 seconds = value.toLongLong(&ok);
    return ok ? std::optional(std::chrono::seconds(seconds)) : std::nullopt;
}

// The backend's ask, held no longer than the longest back-off: a stray or hostile header must
// not stop the outbox for a day.
std::chrono::seconds rateLimitPause(const ApiException &failure)
{
    return std::min(retryAfter(failure).value_or(kDefaultRetryAfter), kMaxBackoff);
}

QCoro::Task<> drainReportingFailures(QPointer<SyncEngine> engine)
{
    try {
        if (engine)
            co_await engine->drain();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("SyncEngine.drain"));
    }
}

QCoro::Task<> awaitReportingFailures(QFuture<void> write, QString context)
{
    try {
        co_await write;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), context);
    }
}

QString drainContext(const OutboxData &row)
{
    return QStringLiteral("SyncEngine.drain row=") + row.endpoint;
}

QString jsonKindOf(const JsonValue &value)
{
    if (value.isArray())
        return QStringLiteral("a list");
    if (value.isString())
        return QStringLiteral("a text");
    if (value.isBool())
        return QStringLiteral("a flag");
    if (value.isInteger() || value.isDouble())
        return QStringLiteral("a number");
    return QStringLiteral("nothing");
}

// The backend acknowledges a write with a JSON object. Anything else that comes with a success
// status (a proxy's or gateway's page, an empty body, null, a list, a text) says nothing of
// whether the backend has the write: the row goes again with its sync id, which the backend
// applies once.
JsonObject acknowledgement(const OutboxData &row, const ApiResponse &response)
{
    if (response.data.isMap())
        return response.data.toMap();
    const QByteArray type = response.header("content-type");
    throw MalformedResponseException(
        QStringLiteral("POST %1 answered %2 with %3 (%4), not the JSON object that acknowledges a "
                       "write: to be sent again")
            .arg(row.endpoint)
            .arg(response.statusCode)
            .arg(jsonKindOf(response.data),
                 type.isEmpty() ? QStringLiteral("no content type") : QString::fromUtf8(type)));
}

OutboxReceipt receiptOf(const OutboxData &row, const JsonObject &body)
{
    OutboxReceipt receipt{row.id, std::nullopt, std::nullopt};
    if (const JsonValue number = body.value(QStringLiteral("receiptNumber"));
        !number.isNull() && !number.isUndefined()) {
        receipt.receiptNumber =
            number.isString() ? number.toString() : QString::fromUtf8(toJsonBytes(number));
    }
    // The write is acknowledged all the same; only the number is not kept or shown.
    if (const qsizetype length = receipt.receiptNumber ? receipt.receiptNumber->size() : 0;
        length > answer_limits::kReceiptNumberLength) {
        ErrorReporter::report(
            std::make_exception_ptr(MalformedResponseException(
                QStringLiteral("the receipt number for row %1 holds %2 characters, more than %3: "
                               "not kept")
                    .arg(row.id)
                    .arg(length)
                    .arg(answer_limits::kReceiptNumberLength))),
            drainContext(row));
        receipt.receiptNumber.reset();
    }
    if (const JsonValue notes = body.value(QStringLiteral("conflicts")); notes.isArray())
        receipt.conflicts = jsonTexts(notes.toArray());
    return receipt;
}

} // namespace

SyncEngine::SyncEngine(AppDatabase &database, ApiClient &client, ConnectivityMonitor &connectivity,
                       AppLifecycle &lifecycle, const Clock &clock, QObject *parent)
    : QObject(parent)
    , _database(database)
    , _client(client)
    , _connectivity(connectivity)
    , _lifecycle(lifecycle)
    , _clock(clock)
{
    _heartbeat.setInterval(kHeartbeat);
    connect(&_heartbeat, &QTimer::timeout, this, &SyncEngine::requestDrain);
}

void SyncEngine::setHeartbeatInterval(std::chrono::milliseconds interval)
{
    _heartbeat.setInterval(interval);
}

std::chrono::seconds SyncEngine::backoffFor(int n)
{
    if (n <= 0)
        return std::chrono::seconds(0);
    const auto delay = std::chrono::seconds(qint64(1) << (std::min(n, 20) - 1));
    return std::min(delay, kMaxBackoff);
}

void SyncEngine::start()
{
    if (!_started) {
        _started = true;
        connect(&_connectivity, &ConnectivityMonitor::connectivityChanged, this,
                [this](const ConnectivityReading &reading) {
                    if (hasConnection(reading))
                        requestDrain();
                });
        connect(&_lifecycle, &AppLifecycle::resumed, this, &SyncEngine::requestDrain);
    }
    requestDrain();
}

void SyncEngine::requestDrain()
{
    drainReportingFailures(this);
}

void SyncEngine::setSessionUser(std::optional<QString> userId)
{
    _sessionUser = std::move(userId);
}

void SyncEngine::resumeAfterLogin()
{
    _authStopped = false;
    _pause = {};
    requestDrain();
}

void SyncEngine::publishRecorded(std::optional<StockDelta> delta)
{
    _lastStockDelta = std::move(delta);
    Q_EMIT recordedCountChanged(++_recordedCount);
}

bool SyncEngine::isPaused(Instant now) const
{
    return _pause.until && now < *_pause.until;
}

bool SyncEngine::maySend(const OutboxData &row, Instant now, Backoff backoff) const
{
    if (row.status != OutboxStatus::pending || !_sessionUser || row.ownerUserId != _sessionUser)
        return false;
    const bool waiting = row.retryCount > 0 && row.lastAttemptAt &&
                         now < *row.lastAttemptAt + backoffFor(row.retryCount);
    return backoff == Backoff::ignore || !waiting;
}

QCoro::Task<> SyncEngine::drain()
{
    // A drain asked for while one runs is dropped: a row it would have found waits for the next
    // trigger, the heartbeat at the latest.
    if (_draining || _authStopped || !_sessionUser || isPaused(_clock.now()))
        co_return;
    QPointer<SyncEngine> self(this);
    _draining = true;
    try {
        co_await drainPass();
        if (!self)
            co_return;
        const auto keepFrom = _clock.now() - kKeepSynced;
        co_await _database.pruneSyncedBefore(keepFrom);
        if (!self)
            co_return;
    } catch (...) {
        if (self)
            _draining = false;
        throw;
    }
    _draining = false;
    co_await rearmHeartbeat();
}

QCoro::Task<> SyncEngine::drainPass()
{
    QPointer<SyncEngine> self(this);
    std::optional<OutboxPlace> after;
    for (bool more = true; more;) {
        // From here on, a row that stops being taken may have gone although the chunk shows it
        // waiting.
        _released.clear();
        const QList<OutboxData> rows = co_await _database.pendingSales(after, _drainChunk);
        if (!self)
            co_return;
        more = rows.size() == _drainChunk;
        for (const OutboxData &row : rows) {
            if (_released.contains(row.id))
                continue;
            const Outcome outcome = co_await sendRow(row.id, row, Backoff::honour);
            if (!self)
                co_return;
            if (outcome == Outcome::stop) {
                more = false;
                break;
            }
        }
        if (!rows.isEmpty())
            after = OutboxPlace{rows.last().createdAt, rows.last().id};
    }
    co_await marksWritten();
}

QCoro::Task<> SyncEngine::pushImmediately(qint64 rowId)
{
    if (_draining || _authStopped || isPaused(_clock.now()))
        co_return;
    if (!hasConnection(_connectivity.checkConnectivity()))
        co_return;
    QPointer<SyncEngine> self(this);
    co_await sendRow(rowId, std::nullopt, Backoff::ignore);
    if (!self)
        co_return;
    co_await marksWritten();
    if (!self)
        co_return;
    co_await rearmHeartbeat();
}

bool SyncEngine::isTaken(qint64 rowId) const
{
    return _inFlight.contains(rowId) || _acknowledged.contains(rowId);
}

void SyncEngine::release(qint64 rowId)
{
    _inFlight.remove(rowId);
    if (!isTaken(rowId))
        _released.insert(rowId);
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::sendRow(qint64 rowId, std::optional<OutboxData> listed,
                                                     Backoff backoff)
{
    if (isTaken(rowId))
        co_return Outcome::next;
    QPointer<SyncEngine> self(this);
    // Taken before the read: whoever sent the row before has marked it, and whoever comes later
    // finds it here or reads it marked.
    _inFlight.insert(rowId);
    Outcome outcome = Outcome::next;
    std::exception_ptr error;
    try {
        std::optional<OutboxData> row = std::move(listed);
        if (!row)
            row = co_await _database.rowById(rowId);
        // Checked after the last wait before the request: the session that sends it is its user's.
        if (self && row && maySend(*row, _clock.now(), backoff))
            outcome = co_await send(*row);
    } catch (...) {
        error = std::current_exception();
    }
    if (!self)
        co_return Outcome::stop;
    release(rowId);
    if (error)
        std::rethrow_exception(error);
    co_return outcome;
}

QCoro::Task<SyncEngine::Outcome> SyncEngine::send(OutboxData row)
{
    QPointer<SyncEngine> self(this);
    std::optional<ApiException> failure;
    // The answer came with a success status but is no acknowledgement.
    std::exception_ptr unacknowledged;
    // The payload cannot be read.
    std::exception_ptr fault;
    try {
        ApiRequestOptions options;
        options.body = row.payload();
        options.headers = {{QByteArrayLiteral("x-store-id"), row.storeId.toUtf8()}};
        options.maxBodySize = answer_limits::kOutboxAnswerBody;
        try {
            const ApiResponse response = co_await _client.post(row.endpoint, std::move(options));
            if (!self)
                co_return Outcome::stop;
            markSentLater(row, acknowledgement(row, response));
            co_return Outcome::next;
        } catch (const MalformedResponseException &) {
            unacknowledged = std::current_exception();
        }
    } catch (const ApiException &error) {
        failure = error;
    } catch (...) {
        fault = std::current_exception();
    }
    if (!self)
        co_return Outcome::stop;
    if (failure)
        co_return classify(row, *failure);
    if (unacknowledged) {
        // Something on the way (a portal, a proxy) answers in the backend's place, alike for
        // every row: sending pauses as when no answer comes, and no row pays for it.
        ErrorReporter::report(unacknowledged, drainContext(row));
        pauseSending();
        co_return Outcome::stop;
    }
    ErrorReporter::report(fault, drainContext(row));
    co_await _database.markAttemptFailed(row.id, row.retryCount);
    co_return Outcome::next;
}

void SyncEngine::markSentLater(const OutboxData &row, const JsonObject &body)
{
    // The backend answered: whatever paused sending is over.
    _pause = {};
    _acknowledged.insert(row.id);
    _unmarked.append({receiptOf(row, body), row.storeId, row.retryCount});
    if (_marking)
        return;
    auto done = std::make_shared<QPromise<void>>();
    done->start();
    _marking = done->future();
    writeMarks(std::move(done));
}

QCoro::Task<> SyncEngine::writeMarks(std::shared_ptr<QPromise<void>> done)
{
    QPointer<SyncEngine> self(this);
    // Each batch is everything acknowledged while the one before reached the disk.
    while (!_unmarked.isEmpty()) {
        const QList<Acknowledged> batch = std::exchange(_unmarked, {});
        QList<OutboxReceipt> receipts;
        receipts.reserve(batch.size());
        for (const Acknowledged &row : batch)
            receipts.append(row.receipt);
        std::exception_ptr failure;
        try {
            co_await _database.markSynced(receipts);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!self)
            break;
        afterMarks(batch, failure);
    }
    if (self)
        _marking.reset();
    done->finish();
}

void SyncEngine::afterMarks(const QList<Acknowledged> &batch, const std::exception_ptr &failure)
{
    if (failure) {
        // Still waiting, with the sync id the backend knows: a later send is applied once.
        ErrorReporter::report(failure, QStringLiteral("SyncEngine.markSent"));
        for (const Acknowledged &row : batch) {
            awaitReportingFailures(_database.markAttemptFailed(row.receipt.id, row.retryCount),
                                   QStringLiteral("SyncEngine.markSent"));
        }
    }
    QSet<QString> stores;
    for (const Acknowledged &row : batch) {
        _acknowledged.remove(row.receipt.id);
        release(row.receipt.id);
        stores.insert(row.storeId);
    }
    if (failure)
        return;
    for (const QString &store : std::as_const(stores))
        _client.cache().invalidateStore(store);
    _syncedCount += int(batch.size());
    Q_EMIT syncedCountChanged(_syncedCount);
}

QCoro::Task<> SyncEngine::marksWritten()
{
    if (!_marking)
        co_return;
    QFuture<void> marking = *_marking;
    co_await marking;
}

SyncEngine::Outcome SyncEngine::classify(const OutboxData &row, const ApiException &failure)
{
    const std::optional<int> status = failure.statusCode();
    if (status == 401) {
        _authStopped = true;
        return Outcome::stop;
    }
    if (status == 403) {
        // The store refuses this user's row (an access right taken away): retrying it for ever
        // would hide that, so it counts against the row and ends failed, shown as not sent.
        recordFailedAttempt(row);
        return Outcome::next;
    }
    if (status == 429) {
        _pause.until = _clock.now() + rateLimitPause(failure);
        return Outcome::stop;
    }
    switch (failure.kind()) {
    case ApiErrorKind::BadResponse:
        if (status.value_or(0) >= 500) {
            pauseSending();
            return Outcome::stop;
        }
        recordFailedAttempt(row);
        return Outcome::next;
    case ApiErrorKind::BadCertificate:
    case ApiErrorKind::Cancelled:
        recordFailedAttempt(row);
        return Outcome::next;
    case ApiErrorKind::Unknown:
        if (failure.response()) {
            recordFailedAttempt(row);
            return Outcome::next;
        }
        break;
    case ApiErrorKind::ConnectionTimeout:
    case ApiErrorKind::SendTimeout:
    case ApiErrorKind::ReceiveTimeout:
    case ApiErrorKind::ConnectionError:
        break;
    }
    pauseSending();
    return Outcome::stop;
}

void SyncEngine::pauseSending()
{
    _pause.streak += 1;
    _pause.until = _clock.now() + backoffFor(_pause.streak);
}

void SyncEngine::recordFailedAttempt(const OutboxData &row)
{
    // Not awaited: the next row goes out meanwhile; statements run in order, so the next read of
    // the outbox sees the count.
    awaitReportingFailures(_database.markAttemptFailed(row.id, row.retryCount), drainContext(row));
}

QCoro::Task<> SyncEngine::rearmHeartbeat()
{
    QPointer<SyncEngine> self(this);
    // Rows of other users wait for their sign-in, not for a tick.
    int pending = 0;
    if (_sessionUser) {
        const QString user = *_sessionUser;
        pending = co_await _database.pendingCountOf(user);
    }
    if (!self)
        co_return;
    if (pending == 0 || _authStopped)
        _heartbeat.stop();
    else if (!_heartbeat.isActive())
        _heartbeat.start();
}

} // namespace corvanta
