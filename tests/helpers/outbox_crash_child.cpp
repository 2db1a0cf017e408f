// Queues sales until it is killed, for the outbox's crash test. After each `submit` returns it
// prints "R <outbox id> <sync id>" and flushes, so that the test knows which sales were taken.
// Arguments: database file, preferences file, backend base address, and the number of sales
// after which it kills itself (0: never, the test kills it).

#include "core/db/app_database.h"
#include "core/network/api_client.h"
#include "core/platform/clock.h"
#include "core/platform/preferences.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "support/fake_app_lifecycle.h"
#include "support/fake_connectivity_monitor.h"
#include "support/memory_secret_store.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <unistd.h>

using namespace corvanta;

namespace {

QCoro::Task<> sellUntilKilled(SaleSubmitter &submitter, int killAfter)
{
    for (int n = 1;; ++n) {
        JsonObject line;
        line.insert(QStringLiteral("productId"), QStringLiteral("p%1").arg(n % 7));
        line.insert(QStringLiteral("quantity"), 1);
        JsonObject payload;
        payload.insert(QStringLiteral("items"), JsonArray{line});
        QString store = QStringLiteral("s1");
        const SaleSubmitResult result = co_await submitter.submit(payload, std::move(store), n);
        std::printf("R %lld\n", static_cast<long long>(result.outboxId));
        std::fflush(stdout);
        if (n == killAfter)
            ::kill(::getpid(), SIGKILL);
    }
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    SystemClock clock;
    AppDatabase database(args[1], clock);
    Preferences preferences(args[2]);
    test::MemorySecretStore secrets(QStringLiteral("token"));
    ApiClientSettings settings;
    settings.baseAddress = QUrl(args[3]);
    ApiClient client(settings, secrets, preferences, clock);
    client.initialize({});
    test::FakeConnectivityMonitor connectivity;
    test::FakeAppLifecycle lifecycle;
    SyncEngine engine(database, client, connectivity, lifecycle, clock);
    // The crash test's harness sends as the same user.
    engine.setSessionUser(QStringLiteral("u1"));
    SaleSubmitter submitter(database, engine, clock);
    engine.start();
    sellUntilKilled(submitter, args[4].toInt());
    return app.exec();
}
