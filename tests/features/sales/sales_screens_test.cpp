#include "features/sales/providers/sales_provider.h"
#include "features/sales/screens/sale_detail_screen.h"
#include "features/sales/screens/sales_screen.h"
#include "features/sales/widgets/sale_card.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/printing/printer_prefs.h"
#include "core/printing/receipt_data.h"
#include "core/providers/app_state_provider.h"
#include "core/providers/coalesced_reload.h"
#include "core/router/router.h"
#include "core/services/sales_api_service.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/theme/app_colors.h"
#include "core/widgets/app_snack_bar.h"
#include "core/widgets/bidi_text.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/status_pill.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/fake_system_printing.h"
#include "support/ledger_sync.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"
#include "support/whole_figure.h"

#include "demo_sales.h"

#include <QApplication>
#include <QGridLayout>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

// The shop's clock reads 1 January 2025 in Kolkata; the ledger stamps sales a few hours later.
const QDateTime kLedgerNow = QDateTime(QDate(2025, 1, 1), QTime(6, 0), Qt::UTC);

// The program against the dev server's sales ledger, which takes the till's outbox.
class SalesScreensTest : public StartupTest
{
protected:
    SalesScreensTest()
    {
        ledger.install(backend);
        sendSalesToLedger(backend, ledger);
    }

    // A cash sale of two teas and a biscuit rung up at the till.
    void sellAtTill()
    {
        const JsonArray items{
            JsonObject{{QStringLiteral("productName"), QStringLiteral("Masala Tea")},
                       {QStringLiteral("quantity"), 2},
                       {QStringLiteral("unitPrice"), 52.5},
                       {QStringLiteral("taxRate"), 5}},
            JsonObject{{QStringLiteral("productName"), QStringLiteral("Biscuit")},
                       {QStringLiteral("quantity"), 1},
                       {QStringLiteral("unitPrice"), 26.25},
                       {QStringLiteral("taxRate"), 5}}};
        const JsonObject payload{
            {QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
            {QStringLiteral("discount"), 0},
            {QStringLiteral("paymentDetails"),
             JsonObject{{QStringLiteral("cashReceived"), 200}, {QStringLiteral("change"), 68.75}}},
            {QStringLiteral("items"), items},
            {QStringLiteral("taxMode"), QStringLiteral("inclusive")}};
        await(context().saleSubmitter->submit(payload, QStringLiteral("s1"), 131.25));
    }

    void waitForSent(int count)
    {
        // Recorded by the backend and taken as sent here (it then leaves the pending list).
        ASSERT_TRUE(QTest::qWaitFor(
            [this, count] {
                if (ledger.sales(QStringLiteral("s1")).size() == count &&
                    context().syncEngine->syncedCount() >= count)
                    return true;
                // A sale queued while a drain ran waits for the next one.
                context().syncEngine->requestDrain();
                return false;
            },
            20000))
            << "sent " << ledger.sales(QStringLiteral("s1")).size() << " of " << count;
    }

    SalesScreen &openSales(const QString &date, int width = 1280, int height = 720)
    {
        sales = std::make_unique<SalesScreen>(context(), app().router(), date);
        sales->resize(width, height);
        sales->show();
        waitForSettled(sales->provider());
        return *sales;
    }

    static void waitForSettled(const SalesProvider &provider)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !provider.isLoading(); }, 5000));
        QCoreApplication::processEvents();
    }

    SaleDetailScreen &openDetail(const QString &id, int width = 1280, int height = 720)
    {
        detail = std::make_unique<SaleDetailScreen>(context(), app().router(), id);
        detail->resize(width, height);
        detail->show();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !detail->isLoading(); }, 5000));
        QCoreApplication::processEvents();
        return *detail;
    }

    // The history's pages of twenty; the home dashboard behind it asks for its own few rows.
    QList<RecordedRequest> historyRequests() const
    {
        QList<RecordedRequest> pages;
        for (const RecordedRequest &request : backend.requestsTo("GET", "/sales")) {
            if (request.rawQuery.contains("limit=20"))
                pages.append(request);
        }
        return pages;
    }

    qsizetype salesRequests() const { return historyRequests().size(); }

    fake::DemoSalesLedger ledger{fake::DemoClock([] { return kLedgerNow; }, 19800), false};
    std::unique_ptr<SalesScreen> sales;
    std::unique_ptr<SaleDetailScreen> detail;

private:
};

TEST_F(SalesScreensTest, ATillSaleShowsInTheHistoryAndItsReceiptAndAVoidIsFollowed)
{
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);

    app().router().go(u"/sales?date=today");
    ASSERT_TRUE(QTest::qWaitFor([this] { return root->findChild<SalesScreen *>(); }, 3000));
    waitForSettled(root->findChild<SalesScreen *>()->provider());
    // The navigation's "today" is the shop's date; the counter at opening causes no second load.
    ASSERT_EQ(salesRequests(), 1);
    EXPECT_EQ(historyRequests().first().rawQuery,
              "page=1&limit=20&from=2025-01-01T00%3A00%3A00.000Z");
    const QList<Sale> shown = root->findChild<SalesScreen *>()->provider().sales();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown.first().receiptNumber, QStringLiteral("R-000001"));
    EXPECT_EQ(shown.first().total, 131.25);

    SaleDetailScreen &receipt = openDetail(shown.first().id);
    ASSERT_TRUE(receipt.sale());
    EXPECT_EQ(receipt.sale()->items->size(), 2);
    EXPECT_EQ(receipt.receiptData().taxLines,
              (QList<TaxBreakdownRow>{{.rate = 5, .taxable = 125, .tax = 6.25}}));
    auto *voidButton = receipt.findChild<QPushButton *>(QStringLiteral("saleVoid"));
    ASSERT_TRUE(voidButton);
    ConfirmationDialog::setNextAnswer(true);
    QTest::mouseClick(voidButton, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !receipt.isVoiding() && receipt.sale() && receipt.sale()->isVoided(); },
        5000));
    // The reload after the void read the server, not the answer cached before it.
    EXPECT_EQ(backend.requestsTo("PATCH", "/sales/" + shown.first().id + "/void").size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", "/sales/" + shown.first().id).size(), 2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(receipt.findChild<QPushButton *>(QStringLiteral("saleVoid")));
    const auto *badge = receipt.findChild<StatusPill *>(QStringLiteral("saleStatusBadge"));
    ASSERT_TRUE(badge);
    EXPECT_EQ(badge->text(), QStringLiteral("VOIDED"));
    EXPECT_EQ(badge->colour(), QColor(AppColors::onError));
    EXPECT_EQ(badge->fill(), QColor(0xFFEF4444));

    SalesScreen &history = openSales(QStringLiteral("today"));
    ASSERT_EQ(history.provider().sales().size(), 1);
    EXPECT_TRUE(history.provider().sales().first().isVoided());
}

// The keys walk the list as a user presses them: on whatever holds the focus once the page shows.
TEST_F(SalesScreensTest, TheKeyboardWalksTheSalesAndOpensOne)
{
    saveOwnerSession();
    start();
    sellAtTill();
    sellAtTill();
    waitForSent(2);
    root->resize(1280, 720);
    root->show();
    QApplication::setActiveWindow(root.get());
    app().router().go(u"/sales?date=today");
    SalesScreen *history = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (history = root->findChild<SalesScreen *>()) && history->isVisible(); },
        3000));
    waitForSettled(history->provider());
    ASSERT_EQ(history->provider().sales().size(), 2);
    const auto press = [&](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : root.get(), key);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_Down);
    EXPECT_EQ(history->cursor().activeRow(), 0)
        << "focus: "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString()
                                        : std::string("none"));
    press(Qt::Key_Down);
    EXPECT_EQ(history->cursor().activeRow(), 1);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app().router().currentLocation().path.startsWith(u"/sales/"); }, 3000));
}

// A sale kept offline waits under the till's own number at the time of the shop's clock, as its
// receipt reads, and keeps that time in the history once the backend has it.
TEST_F(SalesScreensTest, AQueuedSaleShowsTheShopsTimeBeforeAndAfterItIsSent)
{
    saveOwnerSession();
    // The ledger's moment: 6:00 in UTC, 11:30 in Kolkata, with a session that lasts past it.
    clock.set(Instant(std::chrono::milliseconds(kLedgerNow.toMSecsSinceEpoch())));
    secrets = MemorySecretStore(
        tokenWith({{QStringLiteral("exp"), kLedgerNow.toSecsSinceEpoch() + 3600}}));
    const QString shopTime = QStringLiteral("1 Jan 2025, 11:30 AM");
    backend.fault("POST", "/sync", fake::Fault::dropped());
    start();
    sellAtTill();
    SalesScreen &history = openSales(QStringLiteral("today"));
    QLabel *queued = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            queued = history.findChild<QLabel *>(QStringLiteral("salesPendingTime"));
            return queued && queued->isVisible();
        },
        10000));
    EXPECT_EQ(queued->text(), shopTime);

    backend.clearFaults();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Sending resumes once the pause that the failure began has passed.
            clock.advance(std::chrono::seconds(30));
            context().syncEngine->requestDrain();
            return context().syncEngine->syncedCount() >= 1;
        },
        20000));
    QLabel *listed = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            listed = history.findChild<QLabel *>(QStringLiteral("saleCardTime"));
            return listed && listed->isVisible();
        },
        20000));
    EXPECT_EQ(listed->text(), leftToRightIsland(shopTime));
}

TEST_F(SalesScreensTest, OnlyOwnersAndAdministratorsMayVoid)
{
    UserInfo cashier = user(QStringLiteral("u-2"));
    cashier.role = Role::cashier;
    cashier.setRoles({Role::cashier});
    saveSession(cashier, {store(QStringLiteral("s1"))});
    start();
    sellAtTill();
    waitForSent(1);
    SaleDetailScreen &receipt =
        openDetail(ledger.sales(QStringLiteral("s1")).first()["id"].toString());
    ASSERT_TRUE(receipt.sale());
    EXPECT_FALSE(receipt.mayVoid());
    EXPECT_FALSE(receipt.findChild<QPushButton *>(QStringLiteral("saleVoid")));
    // A tap that reaches the void anyway (a key, a stale button) does nothing.
    ConfirmationDialog::setNextAnswer(true);
    await(receipt.confirmVoid());
    for (const RecordedRequest &request : backend.requests())
        EXPECT_NE(request.method, "PATCH") << request.path.toStdString();
}

// A reprint goes to the system print dialog when there is no receipt printer; a receipt printer
// that fails is told in the window's snack bar, which stays until it is dismissed and sends the
// same receipt to the dialog, while the page itself stays as it was.
TEST_F(SalesScreensTest, AFailedReprintOffersThePrintDialogInTheSnackBar)
{
    auto printing = std::make_unique<FakeSystemPrinting>();
    FakeSystemPrinting &printed = *printing;
    plugins.add(QString(SystemPrinting::kPluginName), std::move(printing));
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);
    root->resize(1280, 720);
    root->show();
    const QString id = ledger.sales(QStringLiteral("s1")).first()["id"].toString();
    app().router().go(QStringLiteral("/sales/") + id);
    SaleDetailScreen *receipt = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            receipt = root->findChild<SaleDetailScreen *>();
            return receipt && receipt->sale();
        },
        5000));

    await(receipt->reprint());
    ASSERT_EQ(printed.jobs.size(), 1);
    EXPECT_EQ(printed.jobs.first().name, QStringLiteral("R-000001"));
    EXPECT_EQ(AppSnackBar::shownOver(root.get()), nullptr);

    PrinterProfile counter;
    counter.id = QStringLiteral("counter");
    counter.name = QStringLiteral("Counter");
    counter.address = QStringLiteral("127.0.0.1:1"); // nothing listens there
    context().printerPrefs->saveProfile(counter);
    await(receipt->reprint());
    AppSnackBar *bar = AppSnackBar::shownOver(root.get());
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->message(),
              context().translator->tr(QStringLiteral("printers.err.connectFailed")));
    EXPECT_EQ(bar->tone(), SnackBarTone::error);
    EXPECT_TRUE(bar->isPersistent());
    EXPECT_EQ(bar->geometry().bottom() + 1, root->height() - AppSnackBar::kMargin);
    EXPECT_EQ(printed.jobs.size(), 1);
    EXPECT_TRUE(receipt->findChild<QWidget *>(QStringLiteral("saleReceiptCard")));
    for (const QPushButton *button : receipt->findChildren<QPushButton *>())
        EXPECT_NE(button->text(),
                  context().translator->tr(QStringLiteral("printers.useSystemDialog")));

    auto *action = bar->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->text(), context().translator->tr(QStringLiteral("printers.useSystemDialog")));
    QTest::mouseClick(action, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return printed.jobs.size() == 2; }, 5000));
    EXPECT_EQ(printed.jobs.last().name, QStringLiteral("R-000001"));
    EXPECT_EQ(printed.jobs.last().printer, std::nullopt);
    EXPECT_EQ(AppSnackBar::shownOver(root.get()), nullptr);
}

// A drain that sends a long queue tells the screen once per sent row; the history reloads a
// handful of times, not once per row, and ends on the newest sale. The rows go straight into the
// ledger here: the road from the till to the ledger is the other tests' business.
TEST_F(SalesScreensTest, ABurstOfSentSalesReloadsTheHistoryOnlyAFewTimes)
{
    saveOwnerSession();
    start();
    SalesScreen &history = openSales(QString());
    waitForSettled(history.provider());
    const qsizetype before = salesRequests();
    const QJsonObject sale{
        {"paymentMethod", "CASH"},
        {"discount", 0},
        {"items", QJsonArray{QJsonObject{
                      {"productName", "Masala Tea"}, {"quantity", 1}, {"unitPrice", 52.5}}}}};
    for (int i = 1; i <= 200; ++i) {
        const QString receipt = QStringLiteral("R-%1").arg(i, 6, 10, QLatin1Char('0'));
        ledger.recordSale(QStringLiteral("s1"), sale, receipt, QStringLiteral("burst-%1").arg(i));
        // As the engine does for each sent row.
        context().api->cache().invalidateStore(QStringLiteral("s1"));
        Q_EMIT context().syncEngine->syncedCountChanged(i);
        if (i % 10 == 0)
            QCoreApplication::processEvents();
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !history.provider().isLoading() && history.provider().sales().size() == 20 &&
                   history.provider().totalPages() == 10;
        },
        20000))
        << history.provider().sales().size() << " rows, " << history.provider().totalPages()
        << " pages, " << salesRequests() - before << " loads";
    // Let a last reload that was due run out.
    waitOutTimersOf(CoalescedReload::kSettle);
    waitForSettled(history.provider());
    const qsizetype reloads = salesRequests() - before;
    RecordProperty("reloads", int(reloads));
    EXPECT_GE(reloads, 1);
    // Each of the burst's 20 pauses gives the event loop one turn: at most one reload each and
    // one after the burst, however slow the machine (without coalescing: 200).
    EXPECT_LE(reloads, 21);
    EXPECT_EQ(history.provider().sales().first().receiptNumber, QStringLiteral("R-000200"));
}

// A reload that changes one sale of the page draws that sale's card again and keeps the others.
TEST_F(SalesScreensTest, AChangedSaleRedrawsOnlyItsOwnCard)
{
    saveOwnerSession();
    start();
    const QJsonObject sale{
        {"paymentMethod", "CASH"},
        {"discount", 0},
        {"items", QJsonArray{QJsonObject{
                      {"productName", "Masala Tea"}, {"quantity", 1}, {"unitPrice", 52.5}}}}};
    for (int i = 1; i <= 3; ++i) {
        ledger.recordSale(QStringLiteral("s1"), sale, QStringLiteral("R-00000%1").arg(i),
                          QStringLiteral("one-%1").arg(i));
    }
    SalesScreen &history = openSales(QString());
    ASSERT_EQ(history.provider().sales().size(), 3);
    // The cards in the grid's order (four to a row at this width).
    const auto cards = [&history] {
        QList<SaleCard *> shown;
        auto *grid = history.findChild<QWidget *>(QStringLiteral("salesGrid"));
        auto *cells = grid ? qobject_cast<QGridLayout *>(grid->layout()) : nullptr;
        for (int row = 0; cells && row < 3; ++row) {
            QLayoutItem *cell = cells->itemAtPosition(0, row);
            shown.append(cell ? qobject_cast<SaleCard *>(cell->widget()) : nullptr);
        }
        return shown;
    };
    const QList<SaleCard *> before = cards();
    ASSERT_FALSE(before.contains(nullptr));
    const QPointer<SaleCard> replaced = before.at(1);

    await(SalesApiService(*context().api).voidSale(history.provider().sales().at(1).id));
    context().api->cache().invalidateStore(QStringLiteral("s1"));
    await(history.provider().fetch());
    ASSERT_TRUE(history.provider().sales().at(1).isVoided());
    const QList<SaleCard *> after = cards();
    EXPECT_EQ(after.at(0), before.at(0));
    EXPECT_EQ(after.at(2), before.at(2));
    ASSERT_NE(after.at(1), nullptr);
    EXPECT_NE(after.at(1), before.at(1));
    EXPECT_TRUE(after.at(1)->property("voided").toBool());
    EXPECT_EQ(after.at(1)->findChild<StatusPill *>(QStringLiteral("saleCardStatus"))->text(),
              QStringLiteral("VOIDED"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return replaced.isNull(); }, 3000)) << "the old card goes";
}

TEST_F(SalesScreensTest, AFailedLoadUnderNewFiltersShowsTheErrorNotTheOldRows)
{
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);
    SalesScreen &history = openSales(QString());
    ASSERT_EQ(history.provider().sales().size(), 1);
    backend.fault("GET", "/sales",
                  fake::Fault::answer(
                      FakeResponse::error(500, QStringLiteral("BOOM"), QStringLiteral("Down"))));
    // A refresh of the same query keeps what it had.
    await(history.provider().fetch());
    EXPECT_EQ(history.provider().sales().size(), 1);
    EXPECT_FALSE(history.provider().errorText());
    history.provider().setStatusFilter(QStringLiteral("voided"));
    waitForSettled(history.provider());
    EXPECT_TRUE(history.provider().sales().isEmpty());
    EXPECT_EQ(history.provider().errorText(), QStringLiteral("Down"));
    EXPECT_TRUE(history.findChild<QWidget *>(QStringLiteral("queryErrorState")));
    backend.clearFaults();
    history.provider().clearFilters();
    waitForSettled(history.provider());
    EXPECT_EQ(history.provider().sales().size(), 1);
    EXPECT_FALSE(history.provider().errorText());
}

TEST_F(SalesScreensTest, AStoreSwitchResetsTheFiltersAndLoadsOnce)
{
    saveOwnerSession();
    start();
    SalesScreen &history = openSales(QStringLiteral("thisWeek"));
    ASSERT_EQ(salesRequests(), 1);
    EXPECT_EQ(history.provider().dateFilter(), QStringLiteral("thisWeek"));
    context().appState->bumpStoreGeneration();
    ASSERT_TRUE(QTest::qWaitFor([&] { return salesRequests() == 2; }, 3000));
    waitForSettled(history.provider());
    EXPECT_EQ(history.provider().dateFilter(), QStringLiteral("all"));
    EXPECT_EQ(historyRequests().last().rawQuery, "page=1&limit=20");

    // A history opened after that switch starts over once more: the route's period gives way to
    // all dates after the first frame, and the backend is asked for them again.
    context().api->cache().markAllStale();
    openSales(QStringLiteral("today"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return salesRequests() == 4; }, 3000));
    waitForSettled(sales->provider());
    EXPECT_EQ(sales->provider().dateFilter(), QStringLiteral("all"));
    EXPECT_TRUE(historyRequests()[2].rawQuery.contains("from="))
        << historyRequests()[2].rawQuery.constData();
    EXPECT_EQ(historyRequests().last().rawQuery, "page=1&limit=20");
    // Nothing more follows, at once or once the reload's pause is out.
    waitOutTimersOf(CoalescedReload::kSettle);
    waitForSettled(sales->provider());
    EXPECT_EQ(salesRequests(), 4);
}

TEST_F(SalesScreensTest, ATwelveDigitTotalStandsWholeOnItsCardAtEveryWidth)
{
    saveOwnerSession();
    start();
    const JsonObject payload = twelveDigitSale();
    await(context().saleSubmitter->submit(payload, QStringLiteral("s1"), kTwelveDigitTotal));
    waitForSent(1);
    for (const int width : {1280, 1024, 700, 400}) {
        SCOPED_TRACE(width);
        SalesScreen &history = openSales(QStringLiteral("today"), width, 720);
        waitForSettledLayout(history);
        auto *total = shownChild<FittedLabel>(history, QStringLiteral("saleCardTotal"));
        ASSERT_TRUE(total);
        EXPECT_EQ(total->text(), formatTotal(123456789012.0, *context().format));
        EXPECT_EQ(whyNotWhole(*total), "");
    }
}

TEST_F(SalesScreensTest, BetweenPhoneAndTabletWidthsTheSearchFillsItsRow)
{
    saveOwnerSession();
    start();
    for (const int width : {640, 700, 767}) {
        SCOPED_TRACE(width);
        SalesScreen &history = openSales(QStringLiteral("today"), width, 720);
        auto *search = history.findChild<QWidget *>(QStringLiteral("salesSearch"));
        ASSERT_TRUE(search && search->isVisible());
        QWidget *row = search->parentWidget();
        QWidget *filters = nullptr;
        for (auto *button : row->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly)) {
            if (button->isVisible())
                filters = button;
        }
        ASSERT_TRUE(filters) << "the filter button shares the row";
        EXPECT_GT(search->width(), 300);
        EXPECT_EQ(search->geometry().left(), 0);
        EXPECT_GE(search->width() + filters->width() + 12, row->width() - 1)
            << "only the filter button and the gap beside it are left of the row";
    }
}

// The history stays the same screen under a new location: what was typed and chosen stays, and
// only a location that names a period changes the period.
TEST_F(SalesScreensTest, ANewSalesLocationUpdatesTheScreenInPlace)
{
    saveOwnerSession();
    start();
    root->resize(1280, 720);
    root->show();
    app().router().go(u"/sales?date=today");
    QPointer<SalesScreen> history;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (history = root->findChild<SalesScreen *>()) && history->isVisible(); },
        3000));
    waitForSettled(history->provider());
    auto *field =
        history->findChild<QWidget *>(QStringLiteral("salesSearch"))->findChild<QLineEdit *>();
    ASSERT_TRUE(field);
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("tea"));
    QTest::keyClick(field, Qt::Key_Return);
    history->provider().setStatusFilter(QStringLiteral("voided"));
    waitForSettled(history->provider());
    ASSERT_EQ(history->provider().search(), QStringLiteral("tea"));

    const struct
    {
        const char *location;
        const char *period;
    } steps[] = {{"/sales?date=yesterday", "yesterday"},
                 {"/sales", "yesterday"},
                 {"/sales?date=thisWeek", "thisWeek"}};
    for (const auto &step : steps) {
        SCOPED_TRACE(step.location);
        app().router().go(QString::fromLatin1(step.location));
        QCoreApplication::processEvents();
        ASSERT_TRUE(history) << "the screen was made anew";
        EXPECT_EQ(root->findChild<SalesScreen *>(), history.data());
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return history->provider().dateFilter() == QString::fromLatin1(step.period); },
            3000));
        waitForSettled(history->provider());
        EXPECT_EQ(history->provider().search(), QStringLiteral("tea"));
        EXPECT_EQ(history->provider().statusFilter(), QStringLiteral("voided"));
        auto *shown =
            history->findChild<QWidget *>(QStringLiteral("salesSearch"))->findChild<QLineEdit *>();
        EXPECT_EQ(shown->text(), QStringLiteral("tea"));
    }
}

TEST_F(SalesScreensTest, Pictures)
{
    saveOwnerSession();
    start();
    sellAtTill();
    waitForSent(1);
    const QString id = ledger.sales(QStringLiteral("s1")).first()["id"].toString();
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        context().translator->setLanguage(QString::fromLatin1(language));
        SalesScreen &history = openSales(QString(), width, height);
        // Cards added to the shown page show on the event loop's next turn.
        EXPECT_TRUE(QTest::qWaitFor(
            [&history] {
                const QList<SaleCard *> cards = history.findChildren<SaleCard *>();
                return std::count_if(cards.begin(), cards.end(),
                                     [](const SaleCard *card) { return card->isVisible(); }) == 1;
            },
            3000));
        saveCheckedPicture(history, QStringLiteral("sales-%1-%2.png").arg(width).arg(language));
        SaleDetailScreen &receipt = openDetail(id, width, height);
        EXPECT_TRUE(receipt.sale());
        saveCheckedPicture(receipt,
                           QStringLiteral("sale-detail-%1-%2.png").arg(width).arg(language));
    }
}

} // namespace
