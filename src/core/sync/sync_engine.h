#pragma once

#include "core/db/outbox_data.h"
#include "core/sync/stock_delta.h"
#include "domain/instant.h"

#include <QFuture>
#include <QObject>
#include <QPromise>
#include <QSet>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvanta {

class ApiClient;
class ApiException;
class AppDatabase;
class AppLifecycle;
class Clock;
class ConnectivityMonitor;

// Sends the outbox to the backend, one row at a time, oldest first, each to its endpoint for its
// own store and only under the identity of the user who queued it: rows of other users wait for
// them. A row is written as sent only once the backend acknowledged it with a success whose body
// is a JSON object; while one such write reaches the disk the next rows go out, and the rows they
// acknowledge meanwhile are written together, so that a drain costs about one disk sync per batch
// rather than one per row. After a failure it decides who is at fault: the row (it is retried
// later with a growing delay and given up after ten attempts; a store that refuses the row with
// 403 counts as the row's fault), the path to the backend or the backend itself (no answer, a
// server error, or a success that is no acknowledgement: sending pauses with a growing delay),
// the rate limit (sending pauses as long as the backend asks, five minutes at most) or the
// session (sending stops until the next sign-in). A pause holds until its time has passed,
// whatever the connection does meanwhile.
class SyncEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kHeartbeat{60};
    static constexpr std::chrono::seconds kKeepSynced{7 * 24 * 3600};
    // Rows a drain reads at a time. A read waits behind the write of sent rows under way, so a
    // chunk of a few hundred costs that wait once for all of them.
    static constexpr int kDrainChunk = 256;

    SyncEngine(AppDatabase &database, ApiClient &client, ConnectivityMonitor &connectivity,
               AppLifecycle &lifecycle, const Clock &clock, QObject *parent = nullptr);

    // Subscribes once to connectivity and life-cycle changes, then drains.
    void start();
    // Completes when the drain has ended, or at once when it is skipped.
    QCoro::Task<> drain();
    // Sends one row now, unless a drain runs, or sending is paused, stopped or offline.
    QCoro::Task<> pushImmediately(qint64 rowId);
    // Starts a drain without waiting for it; its failures are reported.
    void requestDrain();
    // The signed-in user, under whose identity alone rows are queued and sent; none while
    // nobody is signed in, when nothing is sent.
    void setSessionUser(std::optional<QString> userId);
    const std::optional<QString> &sessionUser() const { return _sessionUser; }
    // After a sign-in: sending may go on, at once.
    void resumeAfterLogin();
    // Called after every queued write, with its stock change (none when it could not be told).
    void publishRecorded(std::optional<StockDelta> delta);

    static std::chrono::seconds backoffFor(int n);

    int syncedCount() const { return _syncedCount; }
    int recordedCount() const { return _recordedCount; }
    const std::optional<StockDelta> &lastStockDelta() const { return _lastStockDelta; }

    bool isDraining() const { return _draining; }
    bool isAuthStopped() const { return _authStopped; }
    std::optional<Instant> pausedUntil() const { return _pause.until; }
    bool heartbeatActive() const { return _heartbeat.isActive(); }
    // Tests shorten the heartbeat.
    void setHeartbeatInterval(std::chrono::milliseconds interval);
    // Tests read the outbox in smaller chunks.
    void setDrainChunk(int rows) { _drainChunk = rows; }

Q_SIGNALS:
    void syncedCountChanged(int count);
    void recordedCountChanged(int count);

private:
    enum class Outcome { next, stop };
    // A drain leaves a row alone during its delay after a failure; a send of a new write does not.
    enum class Backoff { honour, ignore };
    // No sending before `until`; `streak` counts the failures of the path in a row.
    struct Pause
    {
        int streak = 0;
        std::optional<Instant> until;
    };

    // A row the backend acknowledged, with its answer, on its way to being written as sent.
    struct Acknowledged
    {
        OutboxReceipt receipt;
        QString storeId;
        int retryCount = 0;
    };

    bool isPaused(Instant now) const;
    // The row waits, is the session user's and, when the back-off is honoured, is not in its delay.
    bool maySend(const OutboxData &row, Instant now, Backoff backoff) const;
    // On the network, or acknowledged and not yet written as sent.
    bool isTaken(qint64 rowId) const;
    // Sends the row unless it is taken or may not go: as `listed` shows it (a drain's chunk, read
    // after the writes of every row that went before), else as the database holds it now.
    QCoro::Task<Outcome> sendRow(qint64 rowId, std::optional<OutboxData> listed, Backoff backoff);
    QCoro::Task<Outcome> send(OutboxData row);
    // Queues the acknowledged row for the next write of sent rows, starting one when none runs.
    void markSentLater(const OutboxData &row, const JsonObject &body);
    // Writes the queued rows as sent, batch after batch, until none is left; then `done` finishes.
    QCoro::Task<> writeMarks(std::shared_ptr<QPromise<void>> done);
    void afterMarks(const QList<Acknowledged> &batch, const std::exception_ptr &failure);
    // Completes when every row acknowledged so far has been written as sent (or failed to be).
    QCoro::Task<> marksWritten();
    // The row is no longer taken.
    void release(qint64 rowId);
    Outcome classify(const OutboxData &row, const ApiException &failure);
    // One more failure of the path: sending pauses for the back-off of the streak.
    void pauseSending();
    void recordFailedAttempt(const OutboxData &row);
    QCoro::Task<> rearmHeartbeat();
    // One pass over the rows waiting now, oldest first, read a chunk at a time.
    QCoro::Task<> drainPass();

    AppDatabase &_database;
    ApiClient &_client;
    ConnectivityMonitor &_connectivity;
    AppLifecycle &_lifecycle;
    const Clock &_clock;

    int _drainChunk = kDrainChunk;
    bool _started = false;
    bool _draining = false;
    bool _authStopped = false;
    std::optional<QString> _sessionUser;
    Pause _pause;
    // Rows on the network right now, and rows acknowledged but not yet written as sent: a row is
    // never sent twice at the same time.
    QSet<qint64> _inFlight;
    QSet<qint64> _acknowledged;
    // Rows no longer taken since the drain last read a chunk of the outbox: the chunk may show
    // one of them waiting although the other road sent it meanwhile.
    QSet<qint64> _released;
    // Acknowledged rows waiting for the next write, and the end of the writes under way.
    QList<Acknowledged> _unmarked;
    std::optional<QFuture<void>> _marking;
    QTimer _heartbeat;

    int _syncedCount = 0;
    int _recordedCount = 0;
    std::optional<StockDelta> _lastStockDelta;
};

} // namespace corvanta
