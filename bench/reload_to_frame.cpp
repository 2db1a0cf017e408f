/*
 * Times how long a changed backend answer takes to reach the screen. VersionedAnswers swaps the
 * pages the server hands out and notes when it answers, ReloadArrivals notes when the UI thread
 * picks an answer up, and measureReloadToFrame() drives both and waits for the frame. The arrival,
 * answer and request times are all on the clock that VersionedAnswers starts, which is what lets
 * them be subtracted from one another.
 */
#include "reload_to_frame.h"

#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/network/api_cache_manager.h"
#include "core/network/api_client.h"

#include "percentiles.h"
#include "stall_probe.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMutexLocker>
#include <QWidget>

#include <vector>

namespace corvanta::bench {

// Only ever moves lastAnswer forward. A failed exchange reloads `seen`, so the loop ends once this
// time is stored or a later one is found: 900 replaces 700 but leaves 950 alone.
void VersionedAnswers::Shared::note()
{
    const qint64 at = clock.nsecsElapsed();
    qint64 seen = lastAnswer;
    while (seen < at && !lastAnswer.compare_exchange_weak(seen, at)) {
    }
}

VersionedAnswers::VersionedAnswers(ShopProgram &program)
    : _program(program)
    , _shared(std::make_shared<Shared>())
{
    _shared->clock.start();
}

void VersionedAnswers::serve(const QString &path, std::function<QByteArray(int version)> page)
{
    {
        const QMutexLocker lock(&_shared->mutex);
        _shared->pages.insert(path, page(0));
    }
    _makers.insert(path, std::move(page));
    _program.backend().on("GET", path, [shared = _shared, path](const fake::RecordedRequest &) {
        const QMutexLocker lock(&shared->mutex);
        shared->note();
        return fake::FakeResponse::json(shared->pages.value(path));
    });
}

void VersionedAnswers::setVersion(int version)
{
    // All pages are made before the lock is taken, so the server waits only for the swap and never
    // sees a mix of two versions.
    QHash<QString, QByteArray> pages;
    for (auto maker = _makers.cbegin(); maker != _makers.cend(); ++maker)
        pages.insert(maker.key(), maker.value()(version));
    const QMutexLocker lock(&_shared->mutex);
    _shared->pages = std::move(pages);
}

ReloadArrivals::ReloadArrivals(const VersionedAnswers &answers)
    : _answers(answers)
{
    qApp->installEventFilter(this);
}

ReloadArrivals::~ReloadArrivals()
{
    qApp->removeEventFilter(this);
}

bool ReloadArrivals::eventFilter(QObject *, QEvent *event)
{
    // The time is taken before the queued call is delivered, so a provider that emits changed()
    // during that call finds its own start in _last.
    if (event->type() == QEvent::MetaCall)
        _last = _answers.now();
    return false;
}

void measureReloadToFrame(benchmark::State &state, ShopProgram &program, VersionedAnswers &answers,
                          ReloadArrivals &arrivals,
                          const std::function<ExpectedFrame(int version)> &expected,
                          const std::function<void()> &reload)
{
    std::vector<double> times;
    std::vector<double> busy;
    std::vector<double> reloads;
    std::vector<double> fromBackend;
    int version = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++version;
        const ExpectedFrame frame = expected(version);
        // Checked before the new version is served, since without a widget there is no frame to
        // wait for.
        if (!frame.painted) {
            state.SkipWithError("the changed row is not on screen");
            return;
        }
        answers.setVersion(version);
        FrameWatch watch(frame.painted);
        // From the watch's clock to the answers'.
        const qint64 offset = answers.now() - watch.now();
        watch.expect(frame.shows);
        answers.forgetAnswers();
        // The provider must already be followed by `arrivals`: after this, arrived() stays at -1
        // until its first change with no load under way.
        arrivals.forget();
        state.ResumeTiming();
        StallProbe probe;
        probe.start();
        // Taken before the cache is marked stale, so the "reload_" figures include that step.
        const qint64 asked = answers.now();
        program.app().context().api->cache().markAllStale();
        reload();
        if (!waitUntil([&] { return watch.ended(); }, 60'000)) {
            state.SkipWithError("the change was never drawn");
            return;
        }
        probe.stop();
        // The watch runs on its own clock: with an offset of 4,000 ns, a frame that ended at 9,000
        // there was drawn at 13,000 on the answers' clock.
        const qint64 drawn = watch.endedAt() + offset;
        times.push_back(double(drawn - arrivals.arrived()) / 1e3);
        fromBackend.push_back(double(drawn - answers.lastAnswer()) / 1e3);
        reloads.push_back(double(drawn - asked) / 1e3);
        busy.push_back(probe.longestBusy() * 1e3);
        // The benchmark library wants seconds here: 12,000,000 ns is kept as 12,000 µs and
        // reported as 0.012 s.
        state.SetIterationTime(times.back() / 1e6);
    }
    reportPercentiles(state, times);
    reportPercentiles(state, busy, "ui_busy_");
    reportPercentiles(state, fromBackend, "backend_");
    reportPercentiles(state, reloads, "reload_");
    state.counters["aim_p99_us"] = 16'000;
}

} // namespace corvanta::bench
