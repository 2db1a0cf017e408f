// The offline catalogue as the cashier and the owner meet it in the running program, with 100,000
// and 1,000,000 generated products on the device. Keys go through the event loop as typed keys do
// (posted to the window, which hands them to the focused field) and a frame is the one the event
// loop paints; nothing is painted by force. Each figure has its aim beside it ("aim_" counters):
// - BM_TillLetterToFirstFrame: a letter or digit typed into the till's search, to the end of the
//   first frame of the grid that shows its answer ("p99_us", aim 16 ms at 100,000), or to its
//   answer when that leaves the grid as it was and so draws no frame; also until the whole answer
//   is listed ("whole_"), and the frame after the text is erased ("erase_"). Keys come at a
//   person's pace: a key that follows the last within a scanner's gap is taken for part of a scan,
//   whose search waits until the burst settles;
// - BM_ProductsScreenLetter: a letter typed into the products screen's search, to its page shown:
//   the UI thread's longest busy stretch ("ui_busy_", aim 16 ms), and the time after the field's
//   300 ms pause ("shown_");
// - BM_StartToTillWithProducts: a saved cashier's session started in a new process, as a user
//   starts the program, to the first frame of the till's grid with products (aim 250 ms at
//   100,000), the first frame of the window ("first_paint_"), the first start on the device apart
//   ("first_start_us"), and the resident memory of a new process once the whole catalogue is
//   loaded ("resident_mb", aim 250 MB at 100,000) with what its allocations hold of it
//   ("heap_in_use_mb");
// - BM_NewProductsIntoOpenTill: 50 new products in the backend's change feed, from the change
//   event to the open till listing them in its catalogue and browse order (aim 20 ms at
//   1,000,000), with the UI thread's longest busy stretch meanwhile.
#include "app/corvanta_app.h"
#include "core/router/router.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/screens/pos_screen.h"
#include "features/pos/widgets/product_grid_section.h"
#include "features/pos/widgets/product_grid_view.h"
#include "features/products/providers/products_provider.h"
#include "features/products/screens/products_screen.h"

#include "child_process.h"
#include "generated_catalog.h"
#include "percentiles.h"
#include "resident_memory.h"
#include "saved_shop.h"
#include "shop_program.h"
#include "stall_probe.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDeadlineTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QThreadPool>
#include <QWindow>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <random>
#include <vector>

using namespace corvanta;
using bench::FrameWatch;
using bench::ShopProgram;

namespace {

constexpr int kShop = 100'000;
constexpr int kLargeShop = 1'000'000;

// Posts a key press and its release as the window system would: to the window, stamped with the
// time they were typed; the window hands them to the focused widget. Gives that time.
ulong typeKey(QWidget *focused, Qt::Key key, const QString &text)
{
    QObject *target = focused;
    if (QWidget *window = focused->window();
        window->windowHandle() && QApplication::focusWidget() == focused)
        target = window->windowHandle();
    const auto typedAt = ulong(QDeadlineTimer::current().deadline());
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        auto *event = new QKeyEvent(type, key, Qt::NoModifier, text);
        event->setTimestamp(typedAt);
        QCoreApplication::postEvent(target, event);
    }
    return typedAt;
}

// Keys as a person types them: the next one no sooner after the last than a scanner's keys come
// apart. The event loop runs meanwhile.
class PersonTyping
{
public:
    void waitForNextKey() const
    {
        const auto gap =
            std::chrono::duration_cast<std::chrono::milliseconds>(WedgeScannerMixin::kBurstGap);
        bench::waitUntil(
            [&] { return QDeadlineTimer::current().deadline() - _lastAt > gap.count(); });
    }
    void type(QWidget *focused, Qt::Key key, const QString &text)
    {
        _lastAt = qint64(typeKey(focused, key, text));
    }

private:
    qint64 _lastAt = 0;
};

Qt::Key keyOf(QChar character)
{
    if (character.isDigit())
        return Qt::Key(Qt::Key_0 + (character.unicode() - u'0'));
    return Qt::Key(Qt::Key_A + (character.toLower().unicode() - u'a'));
}

void focus(QWidget *field)
{
    field->window()->activateWindow();
    QApplication::setActiveWindow(field->window());
    field->setFocus(Qt::OtherFocusReason);
    QCoreApplication::processEvents();
}

double microsBetween(qint64 fromNs, qint64 toNs)
{
    return double(toNs - fromNs) / 1e3;
}

// The program of a cashier with the till open on its loaded catalogue.
struct OpenTill
{
    explicit OpenTill(int products)
        : program(ShopProgram::User::cashier, products)
    {
        program.start();
        till = program.find<PosScreen>();
        if (!till || !bench::waitUntil([this] { return ready(); }))
            throw std::runtime_error("the till did not load its catalogue");
    }

    bool ready() const
    {
        ProductProvider &source = till->products();
        return source.hasCatalog() && !source.isLoading() && source.isSearchComplete() &&
               grid()->state() == ProductGridSection::State::grid;
    }
    ProductProvider &products() const { return till->products(); }
    ProductGridSection *grid() const { return program.find<ProductGridSection>(); }
    QWidget *viewport() const { return grid()->view()->viewport(); }

    ShopProgram program;
    PosScreen *till = nullptr;
};

// Letters and digits that some product's name, SKU or barcode holds.
QString charactersFound(ProductProvider &products)
{
    QString found;
    for (const QChar c : QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789")) {
        products.setSearchQuery(QString(c));
        if (!products.products().isEmpty())
            found.append(c);
        bench::waitUntil([&] { return products.isSearchComplete(); });
    }
    products.setSearchQuery(QString());
    return found;
}

// Whether the grid changed since this was made: its rows, or what it shows in their place.
class GridChanges
{
public:
    explicit GridChanges(ProductGridSection *grid)
        : _grid(grid)
        , _state(grid->state())
    {
        QAbstractItemModel *model = grid->view()->model();
        const auto note = [this] { _changed = true; };
        _connections = {
            QObject::connect(model, &QAbstractItemModel::modelReset, note),
            QObject::connect(model, &QAbstractItemModel::layoutChanged, note),
            QObject::connect(model, &QAbstractItemModel::rowsInserted, note),
            QObject::connect(model, &QAbstractItemModel::rowsRemoved, note),
            QObject::connect(model, &QAbstractItemModel::dataChanged, note),
        };
    }
    ~GridChanges()
    {
        for (const QMetaObject::Connection &connection : _connections)
            QObject::disconnect(connection);
    }
    GridChanges(const GridChanges &) = delete;
    GridChanges &operator=(const GridChanges &) = delete;

    bool any() const { return _changed || _grid->state() != _state; }

private:
    ProductGridSection *_grid;
    ProductGridSection::State _state;
    bool _changed = false;
    std::vector<QMetaObject::Connection> _connections;
};

// Types a key and waits for the end of the first frame of the grid at which `answered` holds; when
// the answer leaves the grid as it was, no frame comes, and the key ends where it was answered.
// The end on the watch's clock; none when neither came within a minute.
std::optional<qint64> typeAndWaitForAnswer(OpenTill &shop, FrameWatch &watch,
                                           const std::function<void()> &type,
                                           const std::function<bool()> &answered)
{
    GridChanges changes(shop.grid());
    qint64 answeredAt = -1;
    // The grid follows the provider's change before this hears of it.
    const auto noteAnswer = [&] {
        if (answeredAt < 0 && answered())
            answeredAt = watch.now();
    };
    const QMetaObject::Connection connection =
        QObject::connect(&shop.products(), &ProductProvider::changed, noteAnswer);
    watch.expect(answered);
    type();
    const bool ended = bench::waitUntil(
        [&] {
            noteAnswer();
            return watch.ended() || (answeredAt >= 0 && !changes.any());
        },
        60'000);
    QObject::disconnect(connection);
    if (!ended)
        return std::nullopt;
    return watch.ended() ? watch.endedAt() : answeredAt;
}

void BM_TillLetterToFirstFrame(benchmark::State &state)
{
    OpenTill shop(int(state.range(0)));
    ProductProvider &products = shop.products();
    const QString characters = charactersFound(products);
    QLineEdit *field = shop.till->searchField();
    focus(field);
    FrameWatch watch(shop.viewport());
    PersonTyping typing;
    std::mt19937 random(3);
    std::vector<double> frames;
    std::vector<double> whole;
    std::vector<double> erased;
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const QChar typed = characters.at(
                std::uniform_int_distribution<int>(0, int(characters.size()) - 1)(random));
            typing.waitForNextKey();
            const qint64 start = watch.now();
            const std::optional<qint64> shown = typeAndWaitForAnswer(
                shop, watch, [&] { typing.type(field, keyOf(typed), QString(typed)); },
                [&] { return products.query() == typed && !products.isLoading(); });
            if (!shown) {
                state.SkipWithError("the till never showed the answer");
                return;
            }
            frames.push_back(microsBetween(start, *shown));
            bench::waitUntil([&] { return products.isSearchComplete(); });
            whole.push_back(microsBetween(start, watch.now()));

            typing.waitForNextKey();
            const qint64 erasing = watch.now();
            const std::optional<qint64> browsed = typeAndWaitForAnswer(
                shop, watch, [&] { typing.type(field, Qt::Key_Backspace, QString()); },
                [&] { return products.query().isEmpty(); });
            if (!browsed) {
                state.SkipWithError("the till never showed the browse order again");
                return;
            }
            erased.push_back(microsBetween(erasing, *browsed));
        }
    }
    bench::reportPercentiles(state, frames);
    bench::reportPercentiles(state, whole, "whole_");
    bench::reportPercentiles(state, erased, "erase_");
    state.counters["aim_p99_us"] = 16'000;
}
BENCHMARK(BM_TillLetterToFirstFrame)
    ->Arg(kShop)
    ->Arg(kLargeShop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ProductsScreenLetter(benchmark::State &state)
{
    ShopProgram program(ShopProgram::User::owner, int(state.range(0)));
    // Without a search the list is the backend's.
    program.backend().on(
        "GET", "/products",
        fake::FakeResponse::json(R"({"data":[],"total":0,"page":1,"limit":20,"totalPages":1})"));
    program.start();
    program.app().router().go(u"/products");
    auto *screen = program.find<ProductsScreen>();
    auto *provider = program.find<ProductsProvider>();
    auto *search =
        screen ? screen->findChild<QWidget *>(QStringLiteral("productsSearch")) : nullptr;
    QLineEdit *field = search ? search->findChild<QLineEdit *>() : nullptr;
    if (!bench::waitUntil([&] { return provider && !provider->isLoading(); }) || !field) {
        state.SkipWithError("the products screen did not open");
        return;
    }
    focus(field);
    const auto shows = [&](QChar typed) {
        return provider->search() == QString(typed) && !provider->isLoading() &&
               !provider->products().isEmpty();
    };
    // The first search reads the catalogue from the database: not a key's cost.
    typeKey(field, Qt::Key_A, QStringLiteral("a"));
    bench::waitUntil([&] { return shows(u'a'); });
    typeKey(field, Qt::Key_Backspace, QString());
    bench::waitUntil([&] { return provider->search().isEmpty() && !provider->isLoading(); });

    const QString letters = QStringLiteral("abcdegiklmnoprstuy");
    std::mt19937 random(7);
    std::vector<double> busy;
    std::vector<double> shown;
    for (auto _ : state) {
        for (int i = 0; i < 30; ++i) {
            const QChar typed =
                letters.at(std::uniform_int_distribution<int>(0, int(letters.size()) - 1)(random));
            bench::StallProbe probe;
            probe.start();
            typeKey(field, keyOf(typed), QString(typed));
            bench::waitUntil([&] { return provider->search() == QString(typed); });
            QElapsedTimer searched;
            searched.start();
            if (!bench::waitUntil([&] { return shows(typed); }, 60'000)) {
                state.SkipWithError("the page of the letter was not shown");
                return;
            }
            // The page's frame.
            QCoreApplication::processEvents();
            shown.push_back(double(searched.nsecsElapsed()) / 1e3);
            probe.stop();
            busy.push_back(probe.longestBusy() * 1e3);
            typeKey(field, Qt::Key_Backspace, QString());
            bench::waitUntil(
                [&] { return provider->search().isEmpty() && !provider->isLoading(); });
        }
    }
    bench::reportPercentiles(state, busy, "ui_busy_");
    bench::reportPercentiles(state, shown, "shown_");
    state.counters["aim_ui_busy_us"] = 16'000;
}
BENCHMARK(BM_ProductsScreenLetter)
    ->Arg(kShop)
    ->Arg(kLargeShop)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

// Notes the first frame of any widget of the program, and the first frame of the till's grid
// with products, on the machine's monotonic clock.
class StartFrames : public QObject
{
public:
    StartFrames() { qApp->installEventFilter(this); }
    ~StartFrames() override { qApp->removeEventFilter(this); }

    qint64 firstPaint = -1;
    qint64 gridWithProducts = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        if (firstPaint < 0)
            firstPaint = bench::monotonicNs();
        auto *view =
            watched->parent() ? qobject_cast<ProductGridView *>(watched->parent()) : nullptr;
        if (gridWithProducts < 0 && view && view->viewport() == watched && view->model() &&
            view->model()->rowCount() > 0) {
            // The frame ends with the event that paints it.
            QMetaObject::invokeMethod(
                this, [this] { gridWithProducts = bench::monotonicNs(); }, Qt::QueuedConnection);
            gridWithProducts = 0;
        }
        return false;
    }
};

// Where the program of a new process finds its files and its backend.
const char kShopFilesVariable[] = "CORVANTA_BENCH_SHOP_FILES";
const char kShopBackendVariable[] = "CORVANTA_BENCH_SHOP_BACKEND";
// "1" when the shop has products, whose grid ends the start.
const char kShopHasProductsVariable[] = "CORVANTA_BENCH_SHOP_HAS_PRODUCTS";

// A new process started as a user starts the program: the toolkit, its style and fonts, then the
// saved cashier's session and catalogue. It writes on one line the end of the first frame of the
// till's grid with products (-1 for none) and of the first frame of all, on the machine's
// monotonic clock, then its resident memory and what its allocations hold once the catalogue is
// loaded: the memory of a process that has run nothing else.
int startTillInNewProcess(int &argc, char **argv)
{
    QApplication application(argc, argv);
    StartFrames frames;
    const QStringList files = qEnvironmentVariable(kShopFilesVariable).split(u'\n');
    if (files.size() != 2)
        return 2;
    PluginRegistry plugins;
    bench::registerShopPlugins(plugins);
    const std::unique_ptr<QWidget> root =
        bench::startShopProgram(bench::ShopProgram::User::cashier, files.at(0), files.at(1),
                                QUrl(qEnvironmentVariable(kShopBackendVariable)), plugins);
    // A start after an earlier till draws the products it kept before the catalogue is read: the
    // start ends with that frame, the memory is read once the whole catalogue is held.
    const bool withProducts = qEnvironmentVariable(kShopHasProductsVariable) == u"1";
    const bool loaded = bench::waitUntil([&] {
        auto *till = root->findChild<PosScreen *>();
        if (!till || till->products().isLoading())
            return false;
        return withProducts ? till->products().hasCatalog() && frames.gridWithProducts > 0
                            : !till->products().hasCatalog();
    });
    if (!loaded)
        return 3;
    // What the load leaves behind goes back to the system on a worker thread.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    std::printf("%lld %lld %.1f %.1f\n", static_cast<long long>(frames.gridWithProducts),
                static_cast<long long>(frames.firstPaint), bench::residentMiB(),
                bench::heapInUseMiB());
    std::fflush(stdout);
    return 0;
}
[[maybe_unused]] const bool kStartTillRegistered =
    bench::registerChildTask("start-till", startTillInNewProcess);

// What a new process of the program told of its start, with its start on the same clock.
struct NewProcessStart
{
    qint64 startedAt = 0;
    qint64 gridWithProducts = -1;
    qint64 firstPaint = -1;
    double residentMb = 0;
    double heapMb = 0;
};

// Starts this bench program again as the program of `shop`, which serves it meanwhile, and waits
// for its account; none when it failed.
std::optional<NewProcessStart> startInNewProcess(bench::ShopProgram &shop, bool withProducts)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(bench::kChildTaskVariable),
                       QStringLiteral("start-till"));
    environment.insert(QString::fromLatin1(kShopFilesVariable),
                       shop.preferencesPath() + u'\n' + shop.databasePath());
    environment.insert(QString::fromLatin1(kShopBackendVariable),
                       shop.backend().baseUrl().toString());
    environment.insert(QString::fromLatin1(kShopHasProductsVariable),
                       withProducts ? QStringLiteral("1") : QStringLiteral("0"));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    NewProcessStart start;
    start.startedAt = bench::monotonicNs();
    process.start(QCoreApplication::applicationFilePath(), {});
    if (!bench::waitUntil([&] { return process.state() == QProcess::NotRunning; }) ||
        process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    const QList<QByteArray> told = process.readAllStandardOutput().trimmed().split(' ');
    if (told.size() != 4)
        return std::nullopt;
    start.gridWithProducts = told.at(0).toLongLong();
    start.firstPaint = told.at(1).toLongLong();
    start.residentMb = told.at(2).toDouble();
    start.heapMb = told.at(3).toDouble();
    return start;
}

// Each start is a new process, as a user starts the program: the process itself, the program's
// libraries, the toolkit's fonts and style, then the session and the till, up to the end of the
// first frame of its grid with products. The first start on the device, which finds no browse
// order kept by an earlier till, is its own figure ("first_start_us"). The resident memory is the
// most that a new process held once its catalogue was loaded.
void BM_StartToTillWithProducts(benchmark::State &state)
{
    const bool withProducts = state.range(0) > 0;
    bench::ShopProgram shop(bench::ShopProgram::User::cashier, int(state.range(0)));
    std::vector<double> starts;
    std::vector<double> firstPaints;
    double resident = 0;
    double heap = 0;
    double firstStart = -1;
    const auto run = [&]() -> std::optional<NewProcessStart> {
        std::optional<NewProcessStart> start = startInNewProcess(shop, withProducts);
        if (!start || (withProducts && start->gridWithProducts <= 0)) {
            state.SkipWithError("the till showed no products in a new process");
            return std::nullopt;
        }
        resident = std::max(resident, start->residentMb);
        heap = std::max(heap, start->heapMb);
        return start;
    };
    if (const std::optional<NewProcessStart> first = run())
        firstStart = microsBetween(first->startedAt, std::max(first->gridWithProducts, qint64(0)));
    else
        return;
    for (auto _ : state) {
        const std::optional<NewProcessStart> start = run();
        if (!start)
            return;
        starts.push_back(withProducts ? microsBetween(start->startedAt, start->gridWithProducts)
                                      : 0);
        firstPaints.push_back(microsBetween(start->startedAt, start->firstPaint));
        state.SetIterationTime(starts.back() / 1e6);
    }
    bench::reportPercentiles(state, starts);
    bench::reportPercentiles(state, firstPaints, "first_paint_");
    state.counters["first_start_us"] = withProducts ? firstStart : 0;
    state.counters["aim_p50_us"] = 250'000;
    state.counters["resident_mb"] = resident;
    state.counters["heap_in_use_mb"] = heap;
    state.counters["aim_resident_mb"] = 250;
}
// Without products the till draws its welcome, not a grid: the start is not timed, the resident
// memory of the program alone is.
BENCHMARK(BM_StartToTillWithProducts)
    ->Arg(0)
    ->Arg(kShop)
    ->Arg(kLargeShop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// A page of the change feed with `count` new products after the cursor `from`.
QByteArray newProductsPage(int from, int count, int version)
{
    JsonArray changed;
    QList<Product> made = bench::generatedProducts(count);
    for (int i = 0; i < count; ++i) {
        Product product = made.at(i);
        product.id = QStringLiteral("new-%1").arg(from + i);
        product.storeId = bench::kShopStore;
        product.createdAt = product.updatedAt =
            std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
        changed.append(product.toJson());
    }
    JsonObject cursor{
        {QStringLiteral("updatedAt"),
         QStringLiteral("2030-01-01T00:00:%1.000Z").arg(version % 60, 2, 10, QLatin1Char('0'))},
        {QStringLiteral("id"), QStringLiteral("cursor-%1").arg(version)}};
    JsonObject page{{QStringLiteral("changed"), changed},
                    {QStringLiteral("deletedIds"), JsonArray()},
                    {QStringLiteral("cursor"), cursor},
                    {QStringLiteral("hasMore"), false}};
    return toJsonBytes(page);
}

void BM_NewProductsIntoOpenTill(benchmark::State &state)
{
    constexpr int kNew = 50;
    OpenTill shop(int(state.range(0)));
    ProductProvider &products = shop.products();
    std::vector<double> times;
    std::vector<double> busy;
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++version;
        const qsizetype before = products.catalogSize();
        shop.program.backend().on(
            "GET", "/products/sync",
            fake::FakeResponse::json(newProductsPage(int(before), kNew, version)));
        const QString newest = QStringLiteral("new-%1").arg(before + kNew - 1);
        const auto listed = [&] {
            if (products.catalogSize() != before + kNew || products.isLoading())
                return false;
            for (qsizetype row = 0; row < products.products().size(); ++row) {
                if (products.products().at(row).id == newest)
                    return true;
            }
            return false;
        };
        state.ResumeTiming();
        bench::StallProbe probe;
        probe.start();
        QElapsedTimer elapsed;
        elapsed.start();
        shop.program.backend().sendEvent("{}");
        if (!bench::waitUntil(listed, 120'000)) {
            state.SkipWithError("the till did not list the new products");
            return;
        }
        times.push_back(double(elapsed.nsecsElapsed()) / 1e3);
        probe.stop();
        busy.push_back(probe.longestBusy() * 1e3);
        state.SetIterationTime(times.back() / 1e6);
    }
    bench::reportPercentiles(state, times);
    bench::reportPercentiles(state, busy, "ui_busy_");
    state.counters["aim_p50_us"] = 20'000;
}
BENCHMARK(BM_NewProductsIntoOpenTill)
    ->Arg(kShop)
    ->Arg(kLargeShop)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

} // namespace
