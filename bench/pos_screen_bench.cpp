// The sale screen over an offline catalogue of 100,000 products, as the cashier meets it: the
// till opened to its first drawn grid, one letter typed into the search field to the grid drawn
// again, a scanned code to its line drawn in the cart, a quantity step in a long cart to its
// frame, and the grid scrolled from end to end one page at a time (the longest frame). Times are
// the UI thread's, with painting done at once.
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

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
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

void waitUntil(const std::function<bool()> &done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done() && limit.elapsed() < 60'000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
}

// The program of an owner with 100,000 products on the device, started on the home page.
class Shop
{
public:
    Shop()
    {
        const QString preferencesPath = _dir.filePath(QStringLiteral("preferences.json"));
        const QString databasePath = _dir.filePath(QStringLiteral("kestrova.sqlite"));
        bench::saveOwnerSession(preferencesPath);
        bench::saveCatalogue(databasePath, kCatalogSize);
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
        waitUntil([this] { return _app->router().currentLocation().path == u"/home"; });
    }

    ~Shop()
    {
        _root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the till and returns it once its grid has been drawn.
    PosScreen *openTill()
    {
        _app->router().go(u"/pos");
        waitUntil([this] { return till() && grid()->state() == ProductGridSection::State::grid; });
        grid()->view()->viewport()->repaint();
        return till();
    }

    void leaveTill()
    {
        _app->router().go(u"/home");
        waitUntil([this] { return !till(); });
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void setTillLayout(const QString &layout) { _app->context().posLayoutPrefs->setLayout(layout); }

    PosScreen *till() const { return _root->findChild<PosScreen *>(); }
    ProductGridSection *grid() const { return _root->findChild<ProductGridSection *>(); }

private:
    QTemporaryDir _dir;
    fake::FakeBackend _backend;
    PluginRegistry _plugins;
    std::unique_ptr<QWidget> _root;
    CorvantaApp *_app = nullptr;
};

void typeKey(QWidget *target, Qt::Key key, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(target, &release);
}

void BM_OpenTillToFirstGrid(benchmark::State &state)
{
    Shop shop;
    shop.leaveTill();
    std::vector<double> times;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        if (!shop.openTill()) {
            state.SkipWithError("the till did not open");
            break;
        }
        times.push_back(micros(timer));
        state.SetIterationTime(times.back() / 1e6);
        state.PauseTiming();
        shop.leaveTill();
        state.ResumeTiming();
    }
    bench::reportPercentiles(state, times);
}
BENCHMARK(BM_OpenTillToFirstGrid)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_OneLetterToRedrawnGrid(benchmark::State &state)
{
    Shop shop;
    PosScreen *till = shop.openTill();
    QLineEdit *field = till->searchField();
    field->setFocus();
    QWidget *viewport = shop.grid()->view()->viewport();
    std::mt19937 random(3);
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < 200; ++i) {
            const char letter = char('a' + std::uniform_int_distribution<int>(0, 25)(random));
            QElapsedTimer timer;
            timer.start();
            typeKey(field, Qt::Key(Qt::Key_A + (letter - 'a')), QString(QChar(letter)));
            viewport->repaint();
            times.push_back(micros(timer));
            field->clear();
            till->products().setSearchQuery(QString());
            QCoreApplication::processEvents();
        }
    }
    bench::reportPercentiles(state, times);
}
BENCHMARK(BM_OneLetterToRedrawnGrid)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ScanToCartLineDrawn(benchmark::State &state)
{
    Shop shop;
    PosScreen *till = shop.openTill();
    auto *column = till->findChild<CartPanel *>();
    const QList<Product> all = bench::generatedProducts(kCatalogSize);
    std::mt19937 random(5);
    std::vector<double> times;
    for (auto _ : state) {
        for (int i = 0; i < 300; ++i) {
            // Mostly a product already in the cart, one in five a new one.
            const int index = i % 5 == 0
                                  ? std::uniform_int_distribution<int>(0, kCatalogSize - 1)(random)
                                  : std::uniform_int_distribution<int>(0, 39)(random) * 2'500;
            const QString code = *all.at(index).barcode;
            QElapsedTimer timer;
            timer.start();
            till->handleCameraScan(code);
            column->repaint();
            shop.grid()->view()->viewport()->repaint();
            times.push_back(micros(timer));
            QCoreApplication::processEvents();
            if (till->cart().items().size() > 60)
                till->cart().resetAllCarts();
        }
    }
    bench::reportPercentiles(state, times);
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
    for (int i = 0; i < 200; ++i)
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
    waitUntil([till] { return till->products().isSearchComplete(); });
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
