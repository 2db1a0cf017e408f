#pragma once

#include "core/offline/event_line_reader.h"

#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

class QNetworkReply;

namespace corvanta {

class ApiClient;

// Keeps the backend's catalogue event stream open for the active store and "rings" for every data
// line: a ring carries nothing but the news that something changed. A dropped stream is opened
// again after a growing delay, and rings once when it is back, since changes may have been missed;
// a refused session (401, 403) stops it until the next start. A stream that sends text that is not
// UTF-8 or a line longer than EventLineReader::kMaxLineLength is reported and ended, and its delays
// go on growing as if it had never been answered. Only one connection is open at a
// time: every start and stop begins a new generation, and answers, lines and timers of an older
// one are ignored.
class CatalogEvents : public QObject
{
    Q_OBJECT
public:
    struct Timing
    {
        // Longest silence of the server, connecting included.
        std::chrono::milliseconds receiveTimeout{70'000};
        // The delays before reconnecting double from the first to the longest.
        std::chrono::milliseconds firstBackoff{1'000};
        std::chrono::milliseconds maxBackoff{30'000};
    };

    CatalogEvents(ApiClient &client, std::function<void()> onRing, Timing timing,
                  QObject *parent = nullptr);
    CatalogEvents(ApiClient &client, std::function<void()> onRing, QObject *parent = nullptr)
        : CatalogEvents(client, std::move(onRing), Timing{}, parent)
    {}
    ~CatalogEvents() override;

    // Does nothing while running.
    void start();
    void stop();

    bool isRunning() const { return _running; }
    bool isRetryPending() const { return _retryTimer.isActive(); }
    // The wait of the pending retry.
    std::chrono::milliseconds retryDelay() const { return _retryTimer.intervalAsDuration(); }

private:
    void connectStream(quint64 generation);
    void onMetaData(QNetworkReply *reply, quint64 generation);
    void onReadyRead(QNetworkReply *reply, quint64 generation);
    void onFinished(QNetworkReply *reply, quint64 generation);
    // Rings unless the generation has moved on meanwhile; false when it has.
    bool ring(quint64 generation);
    void scheduleRetry(quint64 generation);

    ApiClient &_client;
    std::function<void()> _onRing;
    Timing _timing;
    quint64 _generation = 0;
    bool _running = false;
    // A connection has been open since the last start.
    bool _connectedBefore = false;
    std::chrono::milliseconds _backoff;
    // The delay in force before the open connection was answered; a stream that turns out broken
    // goes on from there instead of starting over.
    std::chrono::milliseconds _backoffBeforeAnswer;
    QNetworkAccessManager _manager;
    QPointer<QNetworkReply> _reply;
    // The open connection has answered with a success.
    bool _answered = false;
    EventLineReader _lines;
    QTimer _retryTimer;
    quint64 _retryGeneration = 0;
};

} // namespace corvanta
