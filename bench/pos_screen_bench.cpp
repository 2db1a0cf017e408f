// The sale screen over an offline catalogue of 100,000 products, as the cashier meets it: the
// till opened to its first drawn grid, a scanned code to its line drawn in the cart, a quantity
// step in a long cart to its frame, and the grid scrolled from end to end one page at a time (the
// longest frame); a letter typed into the search is timed with the catalogue's screens. Keys are
// queued with the times they were typed and handled when the event loop gets to them, as a
// person's or a scanner's are; a frame is over when the event loop has painted it.
#include "app/bootstrap.h"
#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/router/router.h"
#include "core/services/pos_layout_prefs.h"
#include "fake_backend/fake_backend.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen.h"
#include "features/pos/widgets/cart_panel.h"
#include "features/pos/widgets/product_grid_section.h"
#include "features/pos/widgets/product_grid_view.h"
#include "generated_catalog.h"
#include "percentiles.h"
#include "saved_shop.h"

#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/memory_secret_store.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace corvanta;

namespace {

constexpr int kCatalogSize = 100'000;

double micros(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e3;
}

// Runs the event loop, widgets let go of included, until `done` holds; false after a minute.
bool runUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    // Wakes the loop to look again when nothing else does.
    QTimer wake;
    wake.start(1);
    while (!done()) {
        if (limit.elapsed() > 60'000)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Pages that the router let go of are deleted later, which processEvents() never does.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Notes the first paint, as the event loop hands it out, of a widget that `counts` (asked at the
// paint) and the first time `shown` (a widget that the filter is told of) hides.
class FrameWatch : public QObject
{
public:
    explicit FrameWatch(std::function<bool(QWidget *)> counts)
        : _counts(std::move(counts))
    {
        qApp->installEventFilter(this);
    }
    ~FrameWatch() override { qApp->removeEventFilter(this); }

    bool drawn() const { return _drawn; }
    // A widget whose hiding is noted, and whether it happened, with the time from `clock`.
    void watchHide(QWidget *widget, const QElapsedTimer *clock)
    {
        _hides = widget;
        _clock = clock;
    }
    std::optional<double> hiddenAtMicros() const { return _hiddenAt; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !_drawn) {
            if (auto *widget = qobject_cast<QWidget *>(watched); widget && _counts(widget))
                _drawn = true;
        } else if (event->type() == QEvent::Hide && watched == _hides && !_hiddenAt) {
            _hiddenAt = micros(*_clock);
        }
        return false;
    }

private:
    std::function<bool(QWidget *)> _counts;
    bool _drawn = false;
    QWidget *_hides = nullptr;
    const QElapsedTimer *_clock = nullptr;
    std::optional<double> _hiddenAt;
};

// A key typed at `typedAt` (milliseconds on the keys' own clock), queued for the focused widget.
void queueKey(int key, const QString &text, quint64 typedAt)
{
    QWidget *target =
        QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto *event = new QKeyEvent(type, key, Qt::NoModifier, text);
        event->setTimestamp(typedAt);
        QCoreApplication::postEvent(target, event);
    }
}

bool isWithin(QWidget *widget, const QWidget *ancestor)
{
    return ancestor && (widget == ancestor || ancestor->isAncestorOf(widget));
}

// The program of an owner with 100,000 products on the device, started on the home page. Programs
// given one folder start one after another over the same shop, saved by the first.
class Shop
{
public:
    explicit Shop(std::shared_ptr<QTemporaryDir> folder = std::make_shared<QTemporaryDir>())
        : _dir(std::move(folder))
    {
        const QString preferencesPath = _dir->filePath(QStringLiteral("preferences.json"));
        const QString databasePath = _dir->filePath(QStringLiteral("kestrova.sqlite"));
        if (!QFileInfo::exists(databasePath)) {
            bench::saveOwnerSession(preferencesPath);
            bench::saveCatalogue(databasePath, kCatalogSize);
        }
        _backend.serveEvents(QStringLiteral("/products/events"));
        _backend.on("GET", "/products/sync",
                    fake::FakeResponse::json(
                        R"({"changed":[],"deletedIds":[],"cursor":null,"hasMore":false})"));
        _plugins.add(QString(ConnectivityMonitor::kPluginName),
                     std::make_unique<test::FakeConnectivityMonitor>());
        StartupEnvironment environment;
        environment.arguments = {QStringLiteral("--api-base"), _backend.baseUrl().toString()};
        environment.preferencesPath = preferencesPath;
        environment.databasePath = databasePath;
        environment.deviceLocales = {QStringLiteral("en-US")};
        environment.plugins = &_plugins;
        environment.secrets = std::make_unique<test::MemorySecretStore>(bench::validOwnerToken());
        environment.lifecycle = std::make_unique<test::FakeAppLifecycle>();
        _root.reset(bootstrap(std::move(environment)));
        _app = qobject_cast<CorvantaApp *>(_root.get());
        _root->resize(1280, 720);
        _root->show();
        runUntil([this] { return _app->router().currentLocation().path == u"/home"; });
    }

    ~Shop()
    {
        _root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the till and returns it once the event loop has drawn its grid with products.
    PosScreen *openTill()
    {
        FrameWatch frame([this](QWidget *widget) {
            return grid() && grid()->state() == ProductGridSection::State::grid &&
                   widget == grid()->view()->viewport();
        });
        _app->router().go(u"/pos");
        if (!runUntil([&frame] { return frame.drawn(); }))
            return nullptr;
        return till();
    }

    void leaveTill()
    {
        _app->router().go(u"/home");
        runUntil([this] { return !till(); });
    }

    void setTillLayout(const QString &layout) { _app->context().posLayoutPrefs->setLayout(layout); }

    PosScreen *till() const { return _root->findChild<PosScreen *>(); }
    ProductGridSection *grid() const { return _root->findChild<ProductGridSection *>(); }

private:
    std::shared_ptr<QTemporaryDir> _dir;
    fake::FakeBackend _backend;
    PluginRegistry _plugins;
    std::unique_ptr<QWidget> _root;
    CorvantaApp *_app = nullptr;
};

// From the router's go to the end of the event loop's pass that drew the grid with products. The
// shop has sold before: an earlier start opened its till, which kept its browse order. That first
// opening of all ("first_ever_us", apart) loads the fonts and the style once per process and,
// with no order kept, shows the grid once the whole catalogue is read.
void BM_OpenTillToFirstGrid(benchmark::State &state)
{
    auto folder = std::make_shared<QTemporaryDir>();
    {
        Shop earlier(folder);
        QElapsedTimer timer;
        timer.start();
        if (!earlier.openTill()) {
            state.SkipWithError("the earlier till did not draw its grid");
            return;
        }
        state.counters["first_ever_us"] = micros(timer);
    }
    Shop shop(folder);
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!shop.openTill()) {
            state.SkipWithError("the till did not draw its grid");
            break;
        }
        times.push_back(micros(timer));
        state.SetIterationTime(times.back() / 1e6);
        state.PauseTiming();
        shop.leaveTill();
        state.ResumeTiming();
    }
    bench::reportPercentiles(state, times);
    // The drawn till with products, as the program opens it.
    state.counters["aim_p99_us"] = 250'000;
}
BENCHMARK(BM_OpenTillToFirstGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A scanner's 13 digits and Enter, typed 3 ms apart and queued at once, with no field focused: from
// the burst settling (the scanning notice goes) to the end of the pass that drew its cart line.
void BM_ScanToCartLineDrawn(benchmark::State &state)
{
    Shop shop;
    PosScreen *till = shop.openTill();
    till->setFocus();
    auto *column = till->findChild<CartPanel *>();
    auto *notice = till->findChild<QWidget *>(QStringLiteral("scanningOverlay"));
    const QList<Product> all = bench::generatedProducts(kCatalogSize);
    std::mt19937 random(5);
    std::vector<double> times;
    quint64 typedAt = 1'000'000;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            // Mostly a product already in the cart, one in five a new one.
            const int index = i % 5 == 0
                                  ? std::uniform_int_distribution<int>(0, kCatalogSize - 1)(random)
                                  : std::uniform_int_distribution<int>(0, 39)(random) * 2'500;
            const QString code = *all.at(index).barcode;
            const QString productId = all.at(index).id;
            const double before = till->cart().getQuantity(productId);
            FrameWatch frame([&](QWidget *widget) {
                return isWithin(widget, column) && till->cart().getQuantity(productId) > before;
            });
            QElapsedTimer clock;
            clock.start();
            frame.watchHide(notice, &clock);
            typedAt += 1'000;
            for (const QChar digit : code)
                queueKey(digit.unicode(), QString(digit), typedAt += 3);
            queueKey(Qt::Key_Return, QStringLiteral("\r"), typedAt += 3);
            if (!runUntil([&frame] { return frame.drawn(); }) || !frame.hiddenAtMicros()) {
                state.SkipWithError("the scan drew no line");
                return;
            }
            times.push_back(micros(clock) - *frame.hiddenAtMicros());
            if (till->cart().items().size() > 60)
                till->cart().resetAllCarts();
        }
    }
    bench::reportPercentiles(state, times);
    state.counters["aim_p99_us"] = 16'000;
}
BENCHMARK(BM_ScanToCartLineDrawn)->Unit(benchmark::kMillisecond)->Iterations(1);

// Counts the paint events of the widgets it watches: proof that a timed frame drew the line.
class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A plus on one line of a cart of 200 lines, in the cart view of each till layout (the side
// panel, the dock's tape, the invoice), timed from the tap to the end of the frame that shows it:
// the posted layout and paint requests handled as the event loop would.
void BM_QuantityStepInCartOf200Lines(benchmark::State &state, const char *layout)
{
    Shop shop;
    shop.setTillLayout(QString::fromLatin1(layout));
    PosScreen *till = shop.openTill();
    const QList<Product> all = bench::generatedProducts(kCatalogSize);
    for (qsizetype i = 0; i < 200; ++i)
        till->addWithPending(all.at(i * 400));
    QCoreApplication::processEvents();
    const QStringList lines = till->cart().lineIds();
    PaintCounter counter;
    std::mt19937 random(9);
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            const QString &lineId = lines.at(std::uniform_int_distribution<int>(0, 199)(random));
            auto *line = till->findChild<QWidget *>(QStringLiteral("posCartLine_") + lineId);
            auto *plus =
                line ? line->findChild<QToolButton *>(QStringLiteral("posLinePlus")) : nullptr;
            if (!plus) {
                state.SkipWithError("the line has no plus button");
                return;
            }
            // The cashier taps a line in view.
            for (QWidget *up = line->parentWidget(); up; up = up->parentWidget()) {
                if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                    scroll->ensureWidgetVisible(line, 0, 0);
                    break;
                }
            }
            QCoreApplication::processEvents();
            line->installEventFilter(&counter);
            QElapsedTimer timer;
            timer.start();
            plus->click();
            // Layouts post paint requests of their own: the frame ends when nothing is left.
            QCoreApplication::sendPostedEvents();
            QCoreApplication::sendPostedEvents();
            times.push_back(micros(timer));
            line->removeEventFilter(&counter);
            QCoreApplication::processEvents();
        }
    }
    if (counter.paints == 0)
        state.SkipWithError("no frame drew a line");
    state.counters["lines"] = double(till->cart().items().size());
    bench::reportPercentiles(state, times);
}
BENCHMARK_CAPTURE(BM_QuantityStepInCartOf200Lines, sidePanel, "grid")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_QuantityStepInCartOf200Lines, dockTape, "big")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK_CAPTURE(BM_QuantityStepInCartOf200Lines, invoice, "cart")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ScrollGridEndToEnd(benchmark::State &state)
{
    Shop shop;
    PosScreen *till = shop.openTill();
    // Every generated barcode starts with these digits: the whole catalogue is listed.
    till->searchField()->setText(QStringLiteral("890"));
    till->products().setSearchQuery(QStringLiteral("890"));
    runUntil([till] { return till->products().isSearchComplete(); });
    QCoreApplication::processEvents();
    ProductGridView *view = shop.grid()->view();
    QScrollBar *bar = view->verticalScrollBar();
    std::vector<double> frames;
    for (auto _ : state) {
        bar->setValue(0);
        while (bar->value() < bar->maximum()) {
            QElapsedTimer timer;
            timer.start();
            bar->setValue(bar->value() + bar->pageStep());
            view->viewport()->repaint();
            frames.push_back(micros(timer));
        }
    }
    state.counters["rows"] = double(view->model()->rowCount());
    state.counters["frames"] = double(frames.size());
    bench::reportPercentiles(state, frames);
}
BENCHMARK(BM_ScrollGridEndToEnd)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
