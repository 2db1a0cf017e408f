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
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "features/customers/providers/customers_provider.h"
#include "features/customers/screens/customers_screen.h"
#include "features/customers/widgets/customer_row.h"

#include "reload_to_frame.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

#include <benchmark/benchmark.h>

using namespace corvanta;
using bench::ReloadArrivals;
using bench::ShopProgram;
using bench::VersionedAnswers;

namespace {

constexpr int kCustomers = 200;

QByteArray customerPage(int version)
{
    QJsonArray customers;
    for (int i = 0; i < kCustomers; ++i) {
        customers.append(
            QJsonObject{{"id", QStringLiteral("c-%1").arg(i)},
                        {"storeId", "s1"},
                        {"name", QStringLiteral("Customer %1").arg(i)},
                        {"phone", QStringLiteral("0171100%1").arg(i, 4, 10, QChar(u'0'))},
                        {"totalDue", bench::amountAt(i, version)},
                        {"createdAt", "2026-01-01T00:00:00Z"},
                        {"updatedAt", "2026-01-01T00:00:00Z"}});
    }
    const QJsonObject page{{"data", customers}, {"total", kCustomers}, {"totalPages", 1}};
    return QJsonDocument(page).toJson(QJsonDocument::Compact);
}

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
    VersionedAnswers answers(program);
    answers.serve(QStringLiteral("/customers/stats"), [](int) {
        return QByteArray(R"({"totalCustomers":200,"customersWithDue":200,"totalDue":30000})");
    });
    answers.serve(QStringLiteral("/customers"), customerPage);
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
    ReloadArrivals arrivals(answers);
    arrivals.follow(screen->provider());
    const auto expected = [&](int version) -> bench::ExpectedFrame {
        const int changed = version % bench::kChangedRows;
        CustomerRow *row = rowOf(*screen, QStringLiteral("c-%1").arg(changed));
        auto *due = row ? row->findChild<QLabel *>(QStringLiteral("customerDue")) : nullptr;
        if (!due)
            return {};
        const QString shown = formatTotal(bench::amountAt(changed, version), format);
        return {due, [due, shown] { return due->isVisible() && due->text() == shown; }};
    };
    bench::measureReloadToFrame(state, program, answers, arrivals, expected,
                                [screen] { screen->provider().refresh(); });
}
BENCHMARK(BM_CustomerChangeToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
