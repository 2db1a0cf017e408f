#include "fake_backend/fake_backend.h"

#include "fake_backend/connection_socket.h"
#include "fake_backend/route_pattern.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

namespace corvanta::fake {

namespace {

using namespace std::chrono_literals;

constexpr QLatin1StringView kPrefix("/api");
// Bytes sent after each pause of a slow body.
constexpr size_t kSlowPieceSize = 16;
// Enough workers for the requests that tests hold open at once (hanging ones, event streams).
constexpr size_t kWorkers = 16;

struct Route
{
    QByteArray method;
    QString route;
    FakeBackend::Handler handler;
};

struct RouteFault
{
    QByteArray method;
    QString route;
    Fault fault;
};

// The queue of one connected event client. The sending methods fill it and the stream's content
// provider empties it, both under the server's mutex.
struct EventStream
{
    std::deque<QByteArray> pending;
    bool closed = false;
};

// Splits the target into path and query and drops the prefix: "/api/products?page=2" becomes
// "/products" with the raw query "page=2". "/apiary" keeps its full path, as the prefix must end
// at a slash or at the end of the path.
RecordedRequest record(const httplib::Request &request)
{
    RecordedRequest recorded;
    recorded.method = QByteArray::fromStdString(request.method);
    const std::string &target = request.target;
    const size_t queryStart = target.find('?');
    QString path = QString::fromStdString(target.substr(0, queryStart));
    if (path == kPrefix || path.startsWith(kPrefix + QLatin1Char('/')))
        path.remove(0, kPrefix.size());
    recorded.path = path;
    if (queryStart != std::string::npos) {
        recorded.rawQuery = QByteArray::fromStdString(target.substr(queryStart + 1));
        recorded.query = QUrlQuery(QString::fromUtf8(recorded.rawQuery));
    }
    // Names are lower-cased, so look headers up in lower case.
    for (const auto &[name, value] : request.headers)
        recorded.headers.append(
            {QByteArray::fromStdString(name).toLower(), QByteArray::fromStdString(value)});
    recorded.body = QByteArray::fromStdString(request.body);
    return recorded;
}

// Tests the raw target, query included, since `record` has removed the prefix from the path. A
// target outside the prefix gets neither route nor fault and ends in the 404.
bool isBelowPrefix(const std::string &target)
{
    const QByteArrayView view(target.data(), qsizetype(target.size()));
    return view.startsWith("/api/") || view == "/api" || view.startsWith("/api?");
}

// Each line of the data needs its own "data: " field, and a blank line ends the event. Data of two
// lines with the type "note" gives one event line, two data lines and the blank line.
QByteArray eventText(const QByteArray &data, const QByteArray &type)
{
    QByteArray text;
    if (!type.isEmpty())
        text += "event: " + type + '\n';
    for (const QByteArray &line : data.split('\n'))
        text += "data: " + line + '\n';
    return text + '\n';
}

} // namespace

// The HTTP server, its listening thread and the state that callers and workers share. The
// constructor returns once the loop runs or has ended; the destructor wakes all waiting workers
// before it joins the thread.
class FakeBackend::Server
{
public:
    explicit Server(int requestedPort);
    ~Server();

    int port = 0;

    // Guards the fields below it up to `streams`; `port` is set before the thread starts and then
    // stays as it is.
    mutable std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    // A counter, not a flag: a hung request waits for it to change, so one release frees all that
    // hang at that moment and none that come later.
    quint64 releases = 0;
    int hung = 0;
    std::vector<Route> routes;
    std::vector<RouteFault> faults;
    // Requests that faults applied to, by the method and route they were set on.
    std::map<std::pair<QByteArray, QString>, int> faultHits;
    QList<RecordedRequest> requestLog;
    QString eventsRoute;
    FakeBackend::Observer answered;
    std::vector<std::shared_ptr<EventStream>> streams;

private:
    void dispatch(const httplib::Request &request, httplib::Response &response);
    std::optional<Fault> takeFault(const RecordedRequest &request);
    // False when the server stops while waiting.
    bool sitOut(const Fault &fault);
    bool pause(std::chrono::milliseconds duration);
    void answer(httplib::Response &response, const FakeResponse &reply,
                std::chrono::milliseconds slowBody);
    void openEventStream(httplib::Response &response, int socket);

    httplib::Server _http;
    std::atomic<bool> _listenEnded{false};
    std::thread _thread;
};

FakeBackend::Server::Server(int requestedPort)
{
    _http.new_task_queue = [] { return new httplib::ThreadPool(kWorkers); };
    // One request per connection: no idle connection can hold up the shutdown.
    _http.set_keep_alive_max_count(1);
    _http.set_keep_alive_timeout(1);
    // The HTTP library compresses an answer that the client accepts compressed, with brotli at its
    // slowest setting: tens of milliseconds for a page of products, which no shop's backend spends
    // on every answer. Its request is its own, not a caller's constant.
    _http.set_pre_routing_handler([](const httplib::Request &request, httplib::Response &) {
        const_cast<httplib::Request &>(request).headers.erase("Accept-Encoding");
        return httplib::Server::HandlerResponse::Unhandled;
    });
    const auto handler = [this](const httplib::Request &request, httplib::Response &response) {
        dispatch(request, response);
    };
    // The library's own routing lets every path through; dispatch does the matching, which is why
    // routes can change while the server runs.
    _http.Get(".*", handler);
    _http.Post(".*", handler);
    _http.Put(".*", handler);
    _http.Patch(".*", handler);
    _http.Delete(".*", handler);
    _http.Options(".*", handler);
    // Turns an exception thrown by a handler into a JSON answer with status 500.
    _http.set_exception_handler(
        [](const httplib::Request &, httplib::Response &response, std::exception_ptr) {
            response.status = 500;
            response.set_content(R"({"code":"INTERNAL","message":"The handler failed."})",
                                 "application/json");
        });

    const std::string host = "127.0.0.1";
    // Both ways of failing leave `port` at 0 or below. The throw below must come before the thread
    // starts, because destroying a running std::thread ends the process.
    if (requestedPort == 0)
        port = _http.bind_to_any_port(host);
    else if (_http.bind_to_port(host, requestedPort))
        port = requestedPort;
    if (port <= 0)
        throw std::runtime_error("the fake backend cannot listen on 127.0.0.1");
    _thread = std::thread([this] {
        _http.listen_after_bind();
        _listenEnded = true;
    });
    // stop() only ends a loop that is already running.
    while (!_http.is_running() && !_listenEnded)
        std::this_thread::sleep_for(1ms);
}

FakeBackend::Server::~Server()
{
    {
        // Set under the mutex, so that a worker between checking the flag and falling asleep
        // cannot miss the notification.
        std::lock_guard lock(mutex);
        stopping = true;
    }
    // Must come before the join: workers in a delay, a hang or an event stream would otherwise
    // keep the listening loop from ending.
    wake.notify_all();
    _http.stop();
    _thread.join();
}

void FakeBackend::Server::dispatch(const httplib::Request &request, httplib::Response &response)
{
    RecordedRequest recorded = record(request);
    Handler handler;
    bool events = false;
    std::optional<Fault> fault;
    Observer observer;
    {
        std::lock_guard lock(mutex);
        // Copied under the lock, so that onAnswered can replace the observer while this request is
        // still being answered.
        observer = answered;
        if (isBelowPrefix(request.target)) {
            // The first matching route in order of registration wins, so a specific route must be
            // registered before a pattern that also covers it.
            for (const Route &route : routes) {
                const auto params = route.method == recorded.method
                                        ? matchRoute(route.route, recorded.path)
                                        : std::nullopt;
                if (params) {
                    recorded.pathParams = *params;
                    handler = route.handler;
                    break;
                }
            }
            // The event route is tried only when no ordinary route took the request.
            if (!handler && recorded.method == "GET" && !eventsRoute.isEmpty()) {
                if (const auto params = matchRoute(eventsRoute, recorded.path)) {
                    recorded.pathParams = *params;
                    events = true;
                }
            }
            fault = takeFault(recorded);
        }
        // Logged before any delay or hang, so a request that is still held already shows up in
        // requests().
        requestLog.append(recorded);
    }

    // Searched only when needed, as it goes through the process's open descriptors.
    const int socket =
        fault || events ? findConnectionSocket(request.local_port, request.remote_port) : -1;
    // A drop happens after the delay and the hang, so a fault can combine them. A server that
    // stops during the wait drops the connection too.
    if (fault && (!sitOut(*fault) || fault->drop)) {
        dropConnection(socket);
        return;
    }
    const std::chrono::milliseconds slowBody = fault ? fault->slowBody : 0ms;
    // A fault's response stands in for the route: the handler does not run and the observer is not
    // called. A fault with only a delay falls through to the normal answer.
    if (fault && fault->response)
        answer(response, *fault->response, slowBody);
    else if (events)
        openEventStream(response, socket);
    else if (handler) {
        // The observer runs once the reply is set, which is before the library sends it.
        answer(response, handler(recorded), slowBody);
        if (observer)
            observer(recorded);
    } else
        answer(response,
               FakeResponse::error(404, QStringLiteral("NOT_FOUND"),
                                   QStringLiteral("No route for ") +
                                       QString::fromLatin1(recorded.method) + QLatin1Char(' ') +
                                       recorded.path),
               slowBody);
}

// The caller must hold the mutex, because this counts the fault down. A count of 0 is used up and
// a negative one never runs out. With a count of 2, two matching requests get the fault and the
// third moves on to the next matching entry, if there is one.
std::optional<Fault> FakeBackend::Server::takeFault(const RecordedRequest &request)
{
    for (RouteFault &entry : faults) {
        if (entry.method != request.method || entry.fault.count == 0 ||
            !matchRoute(entry.route, request.path))
            continue;
        if (entry.fault.count > 0)
            --entry.fault.count;
        // Kept apart from `faults`, so the hits survive clearFaults.
        ++faultHits[{entry.method, entry.route}];
        return entry.fault;
    }
    return std::nullopt;
}

bool FakeBackend::Server::sitOut(const Fault &fault)
{
    std::unique_lock lock(mutex);
    // The predicate keeps the delay going when the shared variable is notified for something else,
    // such as a new event.
    if (fault.delay > 0ms)
        wake.wait_for(lock, fault.delay, [this] { return stopping; });
    if (fault.hang && !stopping) {
        // Read under the same lock that the wait gives up, so no release can slip in between.
        const quint64 seen = releases;
        ++hung;
        wake.wait(lock, [this, seen] { return stopping || releases != seen; });
        --hung;
    }
    return !stopping;
}

// Returns true after the full duration and false as soon as the server stops.
bool FakeBackend::Server::pause(std::chrono::milliseconds duration)
{
    std::unique_lock lock(mutex);
    return !wake.wait_for(lock, duration, [this] { return stopping; });
}

void FakeBackend::Server::answer(httplib::Response &response, const FakeResponse &reply,
                                 std::chrono::milliseconds slowBody)
{
    response.status = reply.status;
    for (const auto &[name, value] : reply.headers)
        response.set_header(name.toStdString(), value.toStdString());
    const std::string contentType = reply.contentType.toStdString();
    if (slowBody <= 0ms) {
        response.set_content(reply.body.toStdString(), contentType);
        return;
    }
    // The provider runs after this method has returned, when `reply` may be gone, so it shares
    // ownership of its own copy.
    const auto body = std::make_shared<const std::string>(reply.body.toStdString());
    // Called again until the whole size is sent: a body of 40 bytes goes out as 16, 16 and 8, each
    // after a pause. Returning false breaks the answer off.
    response.set_content_provider(
        body->size(), contentType,
        [this, body, slowBody](size_t offset, size_t length, httplib::DataSink &sink) {
            return pause(slowBody) &&
                   sink.write(body->data() + offset, std::min(length, kSlowPieceSize));
        });
}

void FakeBackend::Server::openEventStream(httplib::Response &response, int socket)
{
    const auto stream = std::make_shared<EventStream>();
    {
        // Listed before the headers go out, so an event sent once the client sees the answer is
        // already queued for it.
        std::lock_guard lock(mutex);
        streams.push_back(stream);
    }
    response.status = 200;
    response.set_header("Cache-Control", "no-cache");
    // The library calls the provider repeatedly, and each call writes one queued piece or ends the
    // stream. The second callback takes the stream off the list when the response is over, which
    // lowers openEventStreams().
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, stream, socket](size_t, httplib::DataSink &sink) {
            std::unique_lock lock(mutex);
            while (!stopping && !peerHasClosed(socket)) {
                if (!stream->pending.empty()) {
                    const QByteArray text = stream->pending.front();
                    stream->pending.pop_front();
                    // Released before writing, since a slow client would otherwise block every
                    // other user of the mutex.
                    lock.unlock();
                    return sink.write(text.constData(), size_t(text.size()));
                }
                // Looked at only when the queue is empty, so events sent before closeEvents still
                // arrive.
                if (stream->closed) {
                    lock.unlock();
                    sink.done();
                    return true;
                }
                // Wakes for new events; the timeout notices a client that went away.
                wake.wait_for(lock, 20ms);
            }
            // Ends the response without the regular finish that `done` gives.
            return false;
        },
        [this, stream](bool) {
            std::lock_guard lock(mutex);
            std::erase(streams, stream);
        });
}

FakeBackend::FakeBackend(int port)
    : _server(std::make_unique<Server>(port))
{}

FakeBackend::~FakeBackend() = default;

int FakeBackend::port() const
{
    return _server->port;
}

QUrl FakeBackend::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(_server->port).arg(kPrefix));
}

void FakeBackend::on(const QByteArray &method, const QString &route, Handler handler)
{
    std::lock_guard lock(_server->mutex);
    // Registering the same method and route again swaps the handler in place, so the route keeps
    // its rank in the matching order.
    for (Route &existing : _server->routes) {
        if (existing.method == method && existing.route == route) {
            existing.handler = std::move(handler);
            return;
        }
    }
    _server->routes.push_back({method, route, std::move(handler)});
}

void FakeBackend::onAnswered(Observer observer)
{
    std::lock_guard lock(_server->mutex);
    _server->answered = std::move(observer);
}

void FakeBackend::on(const QByteArray &method, const QString &route, const FakeResponse &response)
{
    on(method, route, [response](const RecordedRequest &) { return response; });
}

void FakeBackend::fault(const QByteArray &method, const QString &route, const Fault &fault)
{
    std::lock_guard lock(_server->mutex);
    // Appended, so several faults on one route are used up in the order they were set.
    _server->faults.push_back({method, route, fault});
}

void FakeBackend::clearFaults()
{
    std::lock_guard lock(_server->mutex);
    _server->faults.clear();
}

void FakeBackend::releaseHung()
{
    {
        // Workers compare this with the value they saw when they began to hang.
        std::lock_guard lock(_server->mutex);
        ++_server->releases;
    }
    _server->wake.notify_all();
}

int FakeBackend::hungRequests() const
{
    std::lock_guard lock(_server->mutex);
    return _server->hung;
}

int FakeBackend::faultsApplied(const QByteArray &method, const QString &route) const
{
    std::lock_guard lock(_server->mutex);
    const auto hits = _server->faultHits.find({method, route});
    return hits == _server->faultHits.end() ? 0 : hits->second;
}

QList<RecordedRequest> FakeBackend::requests() const
{
    std::lock_guard lock(_server->mutex);
    return _server->requestLog;
}

QList<RecordedRequest> FakeBackend::requestsTo(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    // requests() takes the lock itself and returns a copy. Locking here as well would deadlock, as
    // std::mutex is not recursive. The path is compared exactly, without the prefix and the query.
    for (const RecordedRequest &request : requests()) {
        if (request.method == method && request.path == path)
            matching.append(request);
    }
    return matching;
}

void FakeBackend::clearRequests()
{
    std::lock_guard lock(_server->mutex);
    _server->requestLog.clear();
}

void FakeBackend::serveEvents(const QString &route)
{
    std::lock_guard lock(_server->mutex);
    // There is one event route at a time; a later call replaces it for new requests, and streams
    // already open go on.
    _server->eventsRoute = route;
}

void FakeBackend::sendEvent(const QByteArray &data, const QByteArray &type)
{
    sendRaw(eventText(data, type));
}

void FakeBackend::sendRaw(const QByteArray &bytes)
{
    {
        std::lock_guard lock(_server->mutex);
        // Only streams open now get the bytes; a client that connects later does not receive them.
        for (const auto &stream : _server->streams)
            stream->pending.push_back(bytes);
    }
    _server->wake.notify_all();
}

void FakeBackend::closeEvents()
{
    {
        std::lock_guard lock(_server->mutex);
        // Marks the streams open now; a client may connect again afterwards and gets a fresh one.
        for (const auto &stream : _server->streams)
            stream->closed = true;
    }
    _server->wake.notify_all();
}

int FakeBackend::openEventStreams() const
{
    std::lock_guard lock(_server->mutex);
    return int(_server->streams.size());
}

} // namespace corvanta::fake
