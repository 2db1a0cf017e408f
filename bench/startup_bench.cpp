// The program's start as the user meets it: from the host's call into the application until the
// first page of a saved owner's session is shown, with an offline catalogue of 0 or 100,000
// products on the device. The catalogue must not be decoded on the UI thread during the start:
// "ui_cpu_ms" (the UI thread's own processor time over the start) and "ui_longest_busy_ms" stay
// the same with and without it.
#include "app/bootstrap.h"
#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/db/app_database.h"
#include "core/platform/clock.h"
#include "core/platform/plugin_registry.h"
#include "core/platform/preferences.h"
#include "core/providers/auth_provider.h"
#include "core/router/router.h"
#include "core/router/router_view.h"
#include "domain/store_info.h"
#include "domain/user_info.h"
#include "fake_backend/fake_backend.h"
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

const QString kStore = QStringLiteral("s1");

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A token that the clock of the run takes as valid for a day.
QString validToken()
{
    JsonObject claims;
    claims.insert(QStringLiteral("exp"), qint64(QDateTime::currentSecsSinceEpoch() + 86400));
    claims.insert(QStringLiteral("role"), QStringLiteral("OWNER"));
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") +
           QString::fromLatin1(toJsonBytes(claims).toBase64(QByteArray::Base64UrlEncoding |
                                                            QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".c2lnbmF0dXJl");
}

void saveOwnerSession(const QString &preferencesPath)
{
    UserInfo owner;
    owner.id = QStringLiteral("u-1");
    owner.name = QStringLiteral("Owner");
    owner.email = QStringLiteral("owner@shop.test");
    owner.role = Role::owner;
    owner.setRoles({Role::owner});
    owner.organizationId = QStringLiteral("org-1");
    StoreInfo store;
    store.id = kStore;
    store.name = QStringLiteral("Main store");
    Preferences preferences(preferencesPath);
    preferences.setString(QStringLiteral("auth_user"),
                          QString::fromUtf8(toJsonBytes(owner.toJson())));
    preferences.setStringList(QStringLiteral("auth_stores"),
                              {QString::fromUtf8(toJsonBytes(store.toJson()))});
    preferences.setString(QStringLiteral("active_store_id"), kStore);
    preferences.setString(QStringLiteral("outbox_owner_user_id"), owner.id);
}

void saveCatalogue(const QString &databasePath, int count)
{
    const SystemClock clock;
    AppDatabase database(databasePath, clock);
    QList<JsonObject> products;
    products.reserve(count);
    for (int i = 0; i < count; ++i) {
        JsonObject product;
        product.insert(QStringLiteral("id"), QStringLiteral("prod-%1").arg(i));
        product.insert(QStringLiteral("storeId"), kStore);
        product.insert(QStringLiteral("name"), QStringLiteral("Product number %1").arg(i));
        product.insert(QStringLiteral("sku"), QStringLiteral("SKU-%1").arg(i));
        product.insert(QStringLiteral("barcode"),
                       QStringLiteral("890%1").arg(i, 10, 10, QChar(u'0')));
        product.insert(QStringLiteral("sellingPrice"), 12.5 + i % 500 * 0.3);
        product.insert(QStringLiteral("stock"), i % 97);
        product.insert(QStringLiteral("unit"), QStringLiteral("pcs"));
        products.append(product);
    }
    database
        .saveProductCache(kStore, products, QStringLiteral("prod-0"),
                          QStringLiteral("2025-01-01T00:00:00.000Z"))
        .waitForFinished();
}

void BM_StartToFirstPage(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString preferencesPath = dir.filePath(QStringLiteral("preferences.json"));
    const QString databasePath = dir.filePath(QStringLiteral("kestrova.sqlite"));
    saveOwnerSession(preferencesPath);
    saveCatalogue(databasePath, int(state.range(0)));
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
        environment.secrets = std::make_unique<test::MemorySecretStore>(validToken());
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
