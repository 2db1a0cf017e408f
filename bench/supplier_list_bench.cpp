// The supplier book of 200 suppliers as the owner meets it in the running program: one supplier's
// balance changes in the backend and the book is reloaded, as after a payment. The book is a model
// and view that keeps its rows through a reload, so the frame that shows the change repaints the
// changed row and the figures above the list. A frame is the one the event loop paints; nothing is
// painted by force. Each figure has its aim beside it:
// - BM_SupplierChangeToFrame: from the reload's answer reaching the UI thread to the end of the
//   first frame that shows the changed balance ("p50_us", "p99_us", aim 16 ms), with the UI
//   thread's longest busy stretch meanwhile ("ui_busy_"); from the backend's last answer made
//   ("backend_"); and from the reload asked for ("reload_").
#include "app/corvanta_app.h"
#include "core/app_context.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "features/purchases/providers/supplier_book_provider.h"
#include "features/purchases/screens/suppliers_screen.h"
#include "features/purchases/widgets/supplier_row_delegate.h"

#include "reload_to_frame.h"

#include <QAbstractItemModel>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>

#include <benchmark/benchmark.h>

using namespace corvanta;
using bench::ReloadArrivals;
using bench::ShopProgram;
using bench::VersionedAnswers;

namespace {

constexpr int kSuppliers = 200;
QByteArray supplierBook(int version)
{
    QJsonArray suppliers;
    for (int i = 0; i < kSuppliers; ++i) {
        suppliers.append(
            QJsonObject{{"id", QStringLiteral("s-%1").arg(i)},
                        {"name", QStringLiteral("Supplier %1").arg(i, 3, 10, QChar(u'0'))},
                        {"phone", QStringLiteral("0171200%1").arg(i, 4, 10, QChar(u'0'))},
                        {"purchaseCount", 3},
                        {"totalPurchased", 1000},
                        {"totalPaid", 1000 - bench::amountAt(i, version)},
                        {"outstanding", bench::amountAt(i, version)},
                        {"lastPurchaseAt", "2026-01-01T00:00:00Z"}});
    }
    return QJsonDocument(suppliers).toJson(QJsonDocument::Compact);
}

void BM_SupplierChangeToFrame(benchmark::State &state)
{
    ShopProgram program(ShopProgram::User::owner, 100);
    VersionedAnswers answers(program);
    answers.serve(QStringLiteral("/suppliers"), supplierBook);
    program.start();
    program.app().router().go(u"/suppliers");
    SuppliersScreen *screen = nullptr;
    const bool listed = bench::waitUntil(
        [&] {
            screen = program.find<SuppliersScreen>();
            return screen && !screen->book().loading() &&
                   screen->book().supplierCount() == kSuppliers &&
                   screen->list()->cardView()->isVisible();
        },
        60'000);
    if (!listed) {
        state.SkipWithError("the supplier book did not show");
        return;
    }
    const FormatContext &format = *program.app().context().format;
    QListView *cards = screen->list()->cardView();
    ReloadArrivals arrivals(answers);
    arrivals.follow(screen->book());
    const auto expected = [&](int version) -> bench::ExpectedFrame {
        const int changed = version % bench::kChangedRows;
        const QString shown = formatTotal(bench::amountAt(changed, version), format);
        return {cards->viewport(), [cards, changed, shown] {
                    const QModelIndex row = cards->model()->index(changed, 0);
                    return cards->visualRect(row).isValid() &&
                           row.data(kSupplierAmountRole).toString() == shown;
                }};
    };
    bench::measureReloadToFrame(state, program, answers, arrivals, expected,
                                [screen] { screen->book().load(); });
}
BENCHMARK(BM_SupplierChangeToFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace
