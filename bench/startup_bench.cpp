// The program's start as the user meets it: from the host's call into the application until the
// first page of a saved owner's session is shown, with an offline catalogue of 0 or 100,000
// products on the device. The catalogue must not be decoded on the UI thread during the start:
// "ui_cpu_ms" (the UI thread's own processor time over the start) and "ui_longest_busy_ms" stay
// the same with and without it.
#include "app/bootstrap.h"
#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/platform/plugin_registry.h"
#include "core/providers/auth_provider.h"
#include "core/router/router.h"
#include "core/router/router_view.h"
#include "fake_backend/fake_backend.h"
#include "saved_shop.h"
#include "stall_probe.h"

#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/memory_secret_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>

using namespace corvanta;

namespace {

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void BM_StartToFirstPage(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString preferencesPath = dir.filePath(QStringLiteral("preferences.json"));
    const QString databasePath = dir.filePath(QStringLiteral("kestrova.sqlite"));
    bench::saveOwnerSession(preferencesPath);
    bench::saveCatalogue(databasePath, int(state.range(0)));
    fake::FakeBackend backend;
    backend.serveEvents(QStringLiteral("/products/events"));
    PluginRegistry plugins;
    plugins.add(QString(ConnectivityMonitor::kPluginName),
                std::make_unique<test::FakeConnectivityMonitor>());

    const auto startOnce = [&]() -> std::unique_ptr<QWidget> {
        StartupEnvironment environment;
        environment.arguments = {QStringLiteral("--api-base"), backend.baseUrl().toString()};
        environment.preferencesPath = preferencesPath;
        environment.databasePath = databasePath;
        environment.deviceLocales = {QStringLiteral("en-US")};
        environment.plugins = &plugins;
        environment.secrets = std::make_unique<test::MemorySecretStore>(bench::validOwnerToken());
        environment.lifecycle = std::make_unique<test::FakeAppLifecycle>();
        std::unique_ptr<QWidget> root(bootstrap(std::move(environment)));
        auto *app = qobject_cast<CorvantaApp *>(root.get());
        if (!app)
            return nullptr;
        root->resize(1280, 720);
        root->show();
        auto *pages = app->findChild<RouterView *>();
        while (app->router().currentLocation().path != u"/home" || !pages->currentPage() ||
               !pages->currentPage()->isVisible()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        return root;
    };
    const auto close = [](std::unique_ptr<QWidget> root) {
        root.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // The fonts and the style are loaded once per process, as in the program's single start.
    close(startOnce());

    double cpu = 0;
    double longestBusy = 0;
    for (auto _ : state) {
        bench::StallProbe probe;
        probe.start();
        const double cpuBefore = threadCpuMs();
        QElapsedTimer elapsed;
        elapsed.start();
        std::unique_ptr<QWidget> root = startOnce();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        cpu += threadCpuMs() - cpuBefore;
        probe.stop();
        longestBusy = std::max(longestBusy, probe.longestBusy());
        if (!root) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.PauseTiming();
        close(std::move(root));
        state.ResumeTiming();
    }
    state.counters["ui_cpu_ms"] = cpu / double(std::max<qint64>(1, state.iterations()));
    state.counters["ui_longest_busy_ms"] = longestBusy;
}

} // namespace

BENCHMARK(BM_StartToFirstPage)
    ->Arg(0)
    ->Arg(100'000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
