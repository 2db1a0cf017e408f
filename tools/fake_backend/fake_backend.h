#pragma once

#include "fake_backend/fake_http.h"

#include <QList>
#include <QUrl>

#include <functional>
#include <memory>

namespace corvanta::fake {

// A real HTTP/1.1 server on 127.0.0.1, serving on its own threads, that stands in for the shop's
// backend: routes below "/api" answer from handlers, every request is recorded, routes can be made
// to misbehave, and one route can stream server-sent events that the test feeds. Every member may
// be called from any thread; handlers run on the server's threads. The destructor wakes every
// waiting request and stops the server.
class FakeBackend
{
public:
    using Handler = std::function<FakeResponse(const RecordedRequest &request)>;
    using Observer = std::function<void(const RecordedRequest &request)>;

    // Listens on the given port, or on a free one for 0. Throws std::runtime_error when it cannot.
    explicit FakeBackend(int port = 0);
    ~FakeBackend();
    FakeBackend(const FakeBackend &) = delete;
    FakeBackend &operator=(const FakeBackend &) = delete;

    int port() const;
    // "http://127.0.0.1:PORT/api": the base that request paths are relative to.
    QUrl baseUrl() const;

    // Routes are paths below "/api" with optional ":name" segments; the first registered route that
    // matches answers, and registering the same method and route again replaces its handler.
    // Unknown routes answer 404.
    void on(const QByteArray &method, const QString &route, Handler handler);
    void on(const QByteArray &method, const QString &route, const FakeResponse &response);
    // Told of every request that a route's handler answered, once the answer is made, on the
    // server's thread; faults, event streams and unknown routes are not told.
    void onAnswered(Observer observer);

    // Faults apply to requests that match their method and route, before the route's handler.
    void fault(const QByteArray &method, const QString &route, const Fault &fault);
    void clearFaults();
    // Lets every request held by a hanging fault go on.
    void releaseHung();
    int hungRequests() const;
    // How many requests the faults set on this method and route have applied to, cleared or not.
    int faultsApplied(const QByteArray &method, const QString &route) const;

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requestsTo(const QByteArray &method, const QString &path) const;
    void clearRequests();

    // GET on this route opens a stream of server-sent events.
    void serveEvents(const QString &route);
    // Sends one event to every open stream; an empty type sends data alone.
    void sendEvent(const QByteArray &data, const QByteArray &type = {});
    // Sends bytes as they are to every open stream: comments, pieces of lines, broken text.
    void sendRaw(const QByteArray &bytes);
    // Ends every open stream.
    void closeEvents();
    int openEventStreams() const;

private:
    class Server;
    std::unique_ptr<Server> _server;
};

} // namespace corvanta::fake
