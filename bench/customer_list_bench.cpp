// The customer list of 200 customers as the owner meets it in the running program: one customer's
// balance changes in the backend and the list is reloaded, as after a payment. A frame is the one
// the event loop paints; nothing is painted by force. Each figure has its aim beside it:
// - BM_CustomerChangeToFrame: from the reload's answer reaching the UI thread (the start of the
//   event in which the list takes it) to the end of the first frame that shows the changed balance
//   ("p50_us", "p99_us", aim 16 ms), with the UI thread's longest busy stretch meanwhile
//   ("ui_busy_"); from the backend's last answer made, which adds its compression and transfer
//   ("backend_"); and from the reload asked for, loader frame included ("reload_").
#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "features/customers/providers/customers_provider.h"
#include "features/customers/screens/customers_screen.h"
#include "features/customers/widgets/customer_row.h"

#include "percentiles.h"
#include "shop_program.h"
#include "stall_probe.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>

#include <benchmark/benchmark.h>

#include <atomic>
#include <memory>
#include <vector>

using namespace corvanta;
using bench::FrameWatch;
using bench::ShopProgram;

namespace {

constexpr int kCustomers = 200;
// Changed in turn: rows the window shows without scrolling.
constexpr int kChanged = 5;

double dueOf(int customer, int version)
{
    return 100 + customer + (customer < kChanged ? version * 0.25 : 0);
}

QByteArray customerPage(int version)
{
    QJsonArray customers;
    for (int i = 0; i < kCustomers; ++i) {
        customers.append(
            QJsonObject{{"id", QStringLiteral("c-%1").arg(i)},
                        {"storeId", "s1"},
                        {"name", QStringLiteral("Customer %1").arg(i)},
                        {"phone", QStringLiteral("0171100%1").arg(i, 4, 10, QChar(u'0'))},
                        {"totalDue", dueOf(i, version)},
                        {"createdAt", "2026-01-01T00:00:00Z"},
                        {"updatedAt", "2026-01-01T00:00:00Z"}});
    }
    const QJsonObject page{{"data", customers}, {"total", kCustomers}, {"totalPages", 1}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

// The backend's customer book, changed from the benchmark's thread and read on the server's; the
// handlers share it, so it stays while the server may still answer.
class Book
{
public:
    explicit Book(ShopProgram &program)
        : _shared(std::make_shared<Shared>())
    {
        _shared->clock.start();
        setVersion(0);
        program.backend().on("GET", "/customers/stats",
                             [shared = _shared](const fake::RecordedRequest &) {
                                 shared->note();
                                 return fake::FakeResponse::json(R"({"totalCustomers":200,)"
                                                                 R"("customersWithDue":200,)"
                                                                 R"("totalDue":30000})");
                             });
        program.backend().on("GET", "/customers",
                             [shared = _shared](const fake::RecordedRequest &) {
                                 const QMutexLocker lock(&shared->mutex);
                                 shared->note();
                                 return fake::FakeResponse::json(shared->page);
                             });
    }

    void setVersion(int version)
    {
        const QByteArray page = customerPage(version);
        const QMutexLocker lock(&_shared->mutex);
        _shared->page = page;
    }
    qint64 now() const { return _shared->clock.nsecsElapsed(); }
    void forgetAnswers() { _shared->lastAnswer = -1; }
    // When the backend made the latest answer since forgetAnswers(), on this book's clock.
    qint64 lastAnswer() const { return _shared->lastAnswer; }

private:
    struct Shared
    {
        void note()
        {
            const qint64 at = clock.nsecsElapsed();
            qint64 seen = lastAnswer;
            while (seen < at && !lastAnswer.compare_exchange_weak(seen, at)) {
            }
        }

        QElapsedTimer clock;
        QMutex mutex;
        QByteArray page;
        std::atomic<qint64> lastAnswer = -1;
    };
    std::shared_ptr<Shared> _shared;
};

// Notes when the UI thread starts each queued call, the way answers of the network reach it.
class Arrivals : public QObject
{
public:
    explicit Arrivals(const Book &book)
        : _book(book)
    {
        qApp->installEventFilter(this);
    }
    ~Arrivals() override { qApp->removeEventFilter(this); }
    Arrivals(const Arrivals &) = delete;
    Arrivals &operator=(const Arrivals &) = delete;

    qint64 last() const { return _last; }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MetaCall)
            _last = _book.now();
        return false;
    }

private:
    const Book &_book;
    qint64 _last = -1;
};

CustomerRow *rowOf(const CustomersScreen &screen, const QString &id)
{
    for (CustomerRow *row : screen.findChildren<CustomerRow *>()) {
        if (row->customer().id == id && row->isVisible())
            return row;
    }
    return nullptr;
}

void BM_CustomerChangeToFrame(benchmark::State &state)
{
    ShopProgram program(ShopProgram::User::owner, 100);
    Book book(program);
    program.start();
    program.app().router().go(u"/customers");
    CustomersScreen *screen = nullptr;
    const bool listed = bench::waitUntil(
        [&] {
            screen = program.find<CustomersScreen>();
            return screen && !screen->provider().loading() &&
                   screen->provider().customers().size() == kCustomers &&
                   rowOf(*screen, QStringLiteral("c-0"));
        },
        60'000);
    if (!listed) {
        state.SkipWithError("the customer list did not show");
        return;
    }
    const FormatContext &format = *program.app().context().format;
    std::vector<double> times;
    std::vector<double> busy;
    std::vector<double> reloads;
    std::vector<double> fromBackend;
    const Arrivals arrivals(book);
    qint64 arrived = -1;
    // Runs after the screen has taken the answer, in the same event.
    const QMetaObject::Connection taken =
        QObject::connect(&screen->provider(), &CustomersProvider::changed, [&] {
            if (arrived < 0 && !screen->provider().loading())
                arrived = arrivals.last();
        });
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++version;
        const int changed = version % kChanged;
        const QString id = QStringLiteral("c-%1").arg(changed);
        CustomerRow *row = rowOf(*screen, id);
        auto *due = row ? row->findChild<QLabel *>(QStringLiteral("customerDue")) : nullptr;
        if (!due) {
            state.SkipWithError("the changed customer's row is not on screen");
            return;
        }
        book.setVersion(version);
        const QString expected = formatTotal(dueOf(changed, version), format);
        FrameWatch watch(due);
        // From the watch's clock to the book's.
        const qint64 offset = book.now() - watch.now();
        watch.expect([&] { return due->isVisible() && due->text() == expected; });
        book.forgetAnswers();
        arrived = -1;
        state.ResumeTiming();
        bench::StallProbe probe;
        probe.start();
        const qint64 asked = book.now();
        // As the page's refresh does: the answers kept are stale.
        program.app().context().api->cache().markAllStale();
        screen->provider().refresh();
        if (!bench::waitUntil([&] { return watch.ended(); }, 60'000)) {
            state.SkipWithError("the changed balance was never drawn");
            return;
        }
        probe.stop();
        const qint64 drawn = watch.endedAt() + offset;
        times.push_back(double(drawn - arrived) / 1e3);
        fromBackend.push_back(double(drawn - book.lastAnswer()) / 1e3);
        reloads.push_back(double(drawn - asked) / 1e3);
        busy.push_back(probe.longestBusy() * 1e3);
        state.SetIterationTime(times.back() / 1e6);
    }
    QObject::disconnect(taken);
    bench::reportPercentiles(state, times);
    bench::reportPercentiles(state, busy, "ui_busy_");
    bench::reportPercentiles(state, fromBackend, "backend_");
    bench::reportPercentiles(state, reloads, "reload_");
    state.counters["aim_p99_us"] = 16'000;
}
BENCHMARK(BM_CustomerChangeToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
