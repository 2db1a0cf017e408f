#pragma once

#include "core/db/outbox_data.h"
#include "core/sync/stock_delta.h"
#include "domain/instant.h"

#include <QObject>
#include <QSet>
#include <QTimer>

#include <QCoroTask>

#include <chrono>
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
// them. After a failure it decides who is at fault: the row (it is retried later with a growing
// delay and given up after ten attempts; a store that refuses the row with 403 counts as the
// row's fault), the connection or the backend (sending pauses with a growing delay), the rate
// limit (sending pauses as long as the backend asks) or the session (sending stops until the next
// sign-in).
class SyncEngine : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kHeartbeat{60};
    static constexpr std::chrono::seconds kKeepSynced{7 * 24 * 3600};

    SyncEngine(AppDatabase &database, ApiClient &client, ConnectivityMonitor &connectivity,
               AppLifecycle &lifecycle, const Clock &clock, QObject *parent = nullptr);

    // Subscribes once to connectivity and life-cycle changes, then drains.
    void start();
    // Completes when the drain has ended, or at once when it is skipped.
    QCoro::Task<> drain();
    // Sends one row now, unless sending is paused, stopped or offline; while a drain runs, that
    // drain takes it.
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
    std::optional<Instant> pausedUntil() const { return _connectionPause.until; }
    bool heartbeatActive() const { return _heartbeat.isActive(); }
    // Tests shorten the heartbeat.
    void setHeartbeatInterval(std::chrono::milliseconds interval);

Q_SIGNALS:
    void syncedCountChanged(int count);
    void recordedCountChanged(int count);

private:
    enum class Outcome { next, stop };
    // A drain leaves a row alone during its delay after a failure; a send of a new write does not.
    enum class Backoff { honour, ignore };
    // A pause with its streak of failures.
    struct Pause
    {
        int streak = 0;
        std::optional<Instant> until;
    };

    bool isPaused(Instant now) const;
    // The row waits, is the session user's and, when the back-off is honoured, is not in its delay.
    bool maySend(const OutboxData &row, Instant now, Backoff backoff) const;
    // Sends the row as the database holds it now, unless it is on the network already or may no
    // longer go: a drain's list can be older than a send by the other road.
    QCoro::Task<Outcome> sendLatest(qint64 rowId, Backoff backoff);
    QCoro::Task<Outcome> send(OutboxData row);
    QCoro::Task<> markSent(OutboxData row, JsonObject body);
    Outcome classify(const OutboxData &row, const ApiException &failure);
    void pauseFor(Pause &pause);
    void recordFailedAttempt(const OutboxData &row);
    QCoro::Task<> rearmHeartbeat();
    // One pass over the rows waiting now, oldest first.
    QCoro::Task<> drainPass();

    AppDatabase &_database;
    ApiClient &_client;
    ConnectivityMonitor &_connectivity;
    AppLifecycle &_lifecycle;
    const Clock &_clock;

    bool _started = false;
    bool _draining = false;
    // Something asked to send while a drain ran.
    bool _drainAgain = false;
    bool _authStopped = false;
    std::optional<QString> _sessionUser;
    Pause _connectionPause;
    // Rows on the network right now: a row is never sent twice at the same time.
    QSet<qint64> _inFlight;
    QTimer _heartbeat;

    int _syncedCount = 0;
    int _recordedCount = 0;
    std::optional<StockDelta> _lastStockDelta;
};

} // namespace corvanta
