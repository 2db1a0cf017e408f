/*
 * Runs the whole program inside the benchmark's process and times its frames. A ShopProgram first
 * lays out its own session and catalogue files and its backend's answers; starting it then boots
 * the application on them and turns the event loop until the first page is visible. Stopping
 * destroys the widgets but keeps the files, so the same shop can be started again. FrameWatch
 * works beside this, on one widget: it is armed with a condition and records when the matching
 * frame has ended.
 */
#include "shop_program.h"

#include "app/bootstrap.h"
#include "app/corvanta_app.h"
#include "core/router/router.h"
#include "core/router/router_view.h"
#include "saved_shop.h"

#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/memory_secret_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTimer>

#include <map>
#include <stdexcept>

namespace corvanta::bench {

namespace {

// The database file of a saved catalogue of `count` products, made once per run: a million
// products take a minute to make.
QString savedCatalogue(int count)
{
    static QTemporaryDir dir;
    static std::map<int, QString> saved;
    auto found = saved.find(count);
    if (found == saved.end()) {
        const QString path = dir.filePath(QStringLiteral("catalogue-%1.sqlite").arg(count));
        saveCatalogue(path, count);
        // Recorded only after the save returned, so a save that throws leaves no entry pointing at
        // a half-made file.
        found = saved.emplace(count, path).first;
    }
    return found->second;
}

} // namespace

bool waitUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer limit;
    limit.start();
    // The loop sleeps until something happens, as the program's own does: one that spun here
    // would take a processor from the worker threads, and its time would count as the UI
    // thread's. This wakes it to look again.
    QTimer wake;
    wake.start(1);
    while (!done()) {
        // Checked only between rounds of events, so one long event can overrun the limit; a
        // condition that holds by then still counts as success.
        if (limit.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

ShopProgram::ShopProgram(User user, int products)
    : _user(user)
    , _preferencesPath(_dir.filePath(QStringLiteral("preferences.json")))
    , _databasePath(_dir.filePath(QStringLiteral("kestrova.sqlite")))
{
    if (user == User::cashier)
        saveCashierSession(_preferencesPath);
    else
        saveOwnerSession(_preferencesPath);
    // QFile::copy never overwrites and reports failure by returning false; the fresh directory has
    // no such file yet.
    if (!QFile::copy(savedCatalogue(products), _databasePath))
        throw std::runtime_error("the catalogue could not be copied");
    _backend.serveEvents(QStringLiteral("/products/events"));
    // An answer without changes or further pages leaves the copied catalogue at its `products`
    // rows.
    _backend.on("GET", "/products/sync",
                fake::FakeResponse::json(
                    R"({"changed":[],"deletedIds":[],"cursor":null,"hasMore":false})"));
    registerShopPlugins(_plugins);
}

ShopProgram::~ShopProgram()
{
    // Done here rather than left to the members, so that deferred deletions also run while the
    // backend and the plug-ins still exist.
    stop();
}

void registerShopPlugins(PluginRegistry &plugins)
{
    // The application's start-up throws without a connectivity plug-in, so this one is required.
    plugins.add(QString(ConnectivityMonitor::kPluginName),
                std::make_unique<test::FakeConnectivityMonitor>());
}

std::unique_ptr<QWidget> startShopProgram(ShopProgram::User user, const QString &preferencesPath,
                                          const QString &databasePath, const QUrl &apiBase,
                                          PluginRegistry &plugins)
{
    StartupEnvironment environment;
    environment.arguments = {QStringLiteral("--api-base"), apiBase.toString()};
    environment.preferencesPath = preferencesPath;
    environment.databasePath = databasePath;
    environment.deviceLocales = {QStringLiteral("en-US")};
    environment.plugins = &plugins;
    environment.secrets = std::make_unique<test::MemorySecretStore>(
        user == ShopProgram::User::cashier ? validCashierToken() : validOwnerToken());
    environment.lifecycle = std::make_unique<test::FakeAppLifecycle>();
    // Owned from here on, so the exceptions below also destroy the root.
    std::unique_ptr<QWidget> root(bootstrap(std::move(environment)));
    auto *app = qobject_cast<CorvantaApp *>(root.get());
    if (!app)
        throw std::runtime_error("the program did not start");
    root->resize(1280, 720);
    root->show();
    auto *pages = app->findChild<RouterView *>();
    const bool shown = waitUntil([&] {
        const QString path = app->router().currentLocation().path;
        return (path == u"/home" || path == u"/pos") && pages->currentPage() &&
               pages->currentPage()->isVisible();
    });
    if (!shown)
        throw std::runtime_error("the program showed no first page");
    return root;
}

void ShopProgram::start()
{
    // Stop a running program first: the new one starts on the same files before this assignment
    // destroys the old one.
    _root = startShopProgram(_user, _preferencesPath, _databasePath, _backend.baseUrl(), _plugins);
    _app = qobject_cast<CorvantaApp *>(_root.get());
}

void ShopProgram::stop()
{
    _root.reset();
    _app = nullptr;
    // Objects given to deleteLater() would otherwise wait for the event loop and linger into the
    // next start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

FrameWatch::FrameWatch(QWidget *widget)
    : _widget(widget)
{
    _clock.start();
    // The widget is not owned and must outlive the watch, whose destructor still uses it.
    _widget->installEventFilter(this);
}

FrameWatch::~FrameWatch()
{
    _widget->removeEventFilter(this);
}

void FrameWatch::expect(std::function<bool()> shows)
{
    _shows = std::move(shows);
    // Clears the previous result, so ended() stays false until the new frame is over.
    _ended = -1;
    ++_expectation;
}

bool FrameWatch::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint && _shows && _shows()) {
        // Disarmed at the first match, so later paints cannot move the recorded time. If
        // expectation 1 is replaced by 2 before the queued call runs, 1 no longer equals 2 and
        // nothing is recorded.
        _shows = nullptr;
        // Runs once the event that paints is over: the frame is on screen then. A frame of an
        // expectation given up meanwhile ends nothing.
        QMetaObject::invokeMethod(
            this,
            [this, expectation = _expectation] {
                if (expectation == _expectation)
                    _ended = _clock.nsecsElapsed();
            },
            Qt::QueuedConnection);
    }
    // The event is only observed: returning true would keep the widget from painting.
    return false;
}

} // namespace corvanta::bench
