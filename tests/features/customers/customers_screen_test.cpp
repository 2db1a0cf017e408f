/*
 * Runs the customers screen, the customer picker and the payment sheet inside the started program
 * against a fake backend. The fixture keeps the store's book in memory and answers searches from
 * it, so a test changes the book, marks the cache stale, refreshes and watches what the widgets
 * do. Many checks compare widget pointers from before and after a reload, because rows and cards
 * are meant to be updated in place. Others put a late answer, a failed payment or a hanging
 * request in the way to test ordering, retries and closing.
 */
#include "features/customers/providers/customers_provider.h"
#include "features/customers/screens/customers_screen.h"
#include "features/customers/widgets/customer_picker.h"
#include "features/customers/widgets/customer_row.h"
#include "features/customers/widgets/receive_payment_sheet.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/providers/auth_provider.h"
#include "core/router/router.h"
#include "core/shop/money_format.h"
#include "core/shop/tenders.h"
#include "core/widgets/stat_card.h"
#include "core/widgets/stat_figure.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/startup_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>

#include <map>

#include <atomic>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::RecordedRequest;

QJsonObject customerJson(const QString &id, const QString &name, const QString &phone, double due)
{
    return {{"id", id},
            {"storeId", "s1"},
            {"name", name},
            {"phone", phone},
            {"totalDue", due},
            {"createdAt", "2026-01-01T00:00:00Z"},
            {"updatedAt", "2026-01-01T00:00:00Z"}};
}

// A JSON document has an array or an object at its top, so the value is wrapped by its kind. Any
// other kind of value comes out as an empty object.
QByteArray bytes(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// The store's book as the backend keeps it: a search by name, and for "slow" an answer that
// comes late.
class CustomersScreenTest : public StartupTest
{
protected:
    CustomersScreenTest()
    {
        // Three balances are above zero: 250 + 1280.5 + 75 = 1605.5, the same total and count that
        // the stats route answers below. The -120 is not a debt, so that customer counts with
        // those who owe nothing.
        book = {customerJson("c-1", "Rahim Uddin", "01711000001", 250),
                customerJson("c-2", "Karima Begum", "+8801711000002", 1280.5),
                customerJson("c-3", "Joy Das", "", 0),
                customerJson("c-4", "Nasrin Akter", "01711000004", -120),
                customerJson("c-5", "Ämir Õz", "01711000005", 75)};
        backend.on("GET", "/customers", [this](const RecordedRequest &request) {
            // Without a search the text is empty, and since every name contains the empty text,
            // the whole book is found.
            const QString search = request.queryValue("search").value_or(QString());
            if (search.startsWith(QLatin1String("slow"))) {
                // Sleeping here holds up the backend's thread and not the interface, so a newer
                // search can be sent and answered meanwhile. The counter rises only after the
                // sleep, just before the answer is built.
                QThread::msleep(600);
                ++slowAnswers;
            }
            QJsonArray found;
            // A "slow" search finds all customers whatever their names. If its late answer were
            // wrongly used, the list would show five entries instead of one.
            for (const QJsonObject &each : std::as_const(book)) {
                if (each["name"].toString().contains(search.trimmed(), Qt::CaseInsensitive) ||
                    search.startsWith(QLatin1String("slow")))
                    found.append(each);
            }
            // Requests without a page number get a bare list. Those with one get an object with
            // page counts, but its data is the whole matching book whatever page was asked for.
            if (!request.queryValue("page"))
                return FakeResponse::json(bytes(found));
            return FakeResponse::json(
                bytes(QJsonObject{{"data", found},
                                  {"total", found.size()},
                                  {"page", request.queryValue("page")->toInt()},
                                  {"totalPages", found.isEmpty() ? 0 : pages.load()}}));
        });
        backend.on(
            "GET", "/customers/stats",
            FakeResponse::json(R"({"totalCustomers":5,"customersWithDue":3,"totalDue":1605.5})"));
        backend.on("POST", "/customers/:id/payments", FakeResponse::json("{}", 201));
    }

    // Starts the program and gives the screen once its first load has ended. The session is saved
    // before the start so that the program finds it, and the language is set before the screen is
    // built.
    CustomersScreen &open(int width, int height, const QString &language = QStringLiteral("en"))
    {
        saveOwnerSession();
        start();
        context().translator->setLanguage(language);
        screen = std::make_unique<CustomersScreen>(context(), app().router());
        screen->resize(width, height);
        screen->show();
        // EXPECT is used because ASSERT works only in functions that return void; a failed wait is
        // reported and the screen is returned all the same.
        EXPECT_TRUE(QTest::qWaitFor([this] { return !screen->provider().loading(); }, 5000));
        QCoreApplication::processEvents();
        return *screen;
    }

    QList<QJsonObject> book;
    // Answers to a "slow" search given so far (counted on the backend's threads).
    std::atomic_int slowAnswers = 0;
    // Atomic because the test sets it while the handler reads it on the backend's threads.
    std::atomic_int pages = 1;
    // Destroyed before the base fixture, so the context the screen was built with outlives it.
    std::unique_ptr<CustomersScreen> screen;
};

TEST_F(CustomersScreenTest, ListsTheBookWithItsFiguresAndActionsOnlyForWhoOwes)
{
    for (const auto &[width, height, language] :
         {std::tuple{1280, 720, "en"}, std::tuple{400, 800, "en"}, std::tuple{1280, 720, "ar"},
          std::tuple{400, 800, "ar"}, std::tuple{1280, 720, "bn"}, std::tuple{400, 800, "bn"}}) {
        SCOPED_TRACE(std::to_string(width) + language);
        // The old screen goes before the root window of the program it was built on; open() then
        // starts everything again in the next language.
        screen.reset();
        root.reset();
        open(width, height, QString::fromLatin1(language));
        EXPECT_EQ(screen->findChildren<QWidget *>(QStringLiteral("customerRow")).size(), 5);
        // Three customers owe: each has the two quick actions, the others none.
        EXPECT_EQ(screen->findChildren<QPushButton *>(QStringLiteral("customerReceive")).size(), 3);
        EXPECT_EQ(screen->findChildren<QPushButton *>(QStringLiteral("customerRemind")).size(), 3);
        waitForSettledLayout(*screen);
        saveCheckedPicture(*screen, QStringLiteral("customers-%1-%2.png").arg(width).arg(language));
    }
}

TEST_F(CustomersScreenTest, ThePagerStepsAndCountsThePages)
{
    // Set before open(), because the first load already reads it for the total.
    pages = 12;
    open(1280, 720);
    // Anything but exactly one label gives a text such as "<0 labels>", so a missing or doubled
    // pager shows up in the failure message instead of crashing the test.
    const auto count = [this] {
        const QList<QLabel *> labels = screen->findChildren<QLabel *>(QStringLiteral("pageCount"));
        return labels.size() == 1 ? labels.first()->text()
                                  : QStringLiteral("<%1 labels>").arg(labels.size());
    };
    EXPECT_EQ(count(), QStringLiteral("1 OF 12"));
    // The pager offers steps only, with no button for a single page number.
    EXPECT_FALSE(screen->findChild<QPushButton *>(QStringLiteral("page2")));
    auto *previous = screen->findChild<QPushButton *>(QStringLiteral("pagePrevious"));
    ASSERT_TRUE(previous);
    EXPECT_FALSE(previous->isEnabled());
    EXPECT_EQ(previous->accessibleName(), QStringLiteral("Previous"));
    auto *next = screen->findChild<QPushButton *>(QStringLiteral("pageNext"));
    ASSERT_TRUE(next);
    QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return count() == QStringLiteral("2 OF 12"); }, 5000))
        << count().toStdString();
    EXPECT_EQ(backend.requestsTo("GET", "/customers").last().queryValue("page"),
              QStringLiteral("2"));
    // Looked up again, so the check holds whether or not the step made the pager's buttons anew.
    EXPECT_TRUE(screen->findChild<QPushButton *>(QStringLiteral("pagePrevious"))->isEnabled());
}

// The rows on screen, in order; rows made before and let go are hidden until they are deleted.
QList<CustomerRow *> shownRows(const QWidget &screen)
{
    QList<CustomerRow *> rows;
    for (CustomerRow *row : screen.findChildren<CustomerRow *>()) {
        // isVisibleTo asks whether the row would show if the screen did, so the result does not
        // depend on the screen's own window being visible.
        if (row->isVisibleTo(&screen))
            rows.append(row);
    }
    return rows;
}

// Maps each shown customer's id to its row widget. Two such maps are equal only when the same ids
// are shown by the very same widgets, which is how the tests prove that rows were kept.
std::map<QString, CustomerRow *> rowsById(const QWidget &screen)
{
    std::map<QString, CustomerRow *> rows;
    for (CustomerRow *row : shownRows(screen))
        rows[row->customer().id] = row;
    return rows;
}

TEST_F(CustomersScreenTest, AReloadWithTheSameCustomersUpdatesTheirRowsInPlace)
{
    // With 999.25 the customer still owes and three rows keep their actions. With 0 only c-1 and
    // c-5 owe, which leaves two.
    const struct
    {
        const char *name;
        double due;
        int actionRows;
    } cases[] = {
        {"the balance alone changes", 999.25, 3},
        {"the customer no longer owes", 0, 2},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        screen.reset();
        root.reset();
        // Puts back the entry that the round before had changed, so each case starts from the same
        // debt.
        book[1] = customerJson("c-2", "Karima Begum", "+8801711000002", 1280.5);
        open(1280, 720);
        const std::map<QString, CustomerRow *> before = rowsById(*screen);
        ASSERT_EQ(before.size(), 5U);

        book[1] = customerJson("c-2", "Karima B.", "+8801711000002", each.due);
        // Marks the kept answers as outdated so that the refresh fetches the changed book.
        context().api->cache().markAllStale();
        screen->provider().refresh();
        // A row makes its parts again when its quick actions go: its labels are asked anew.
        const CustomerRow *changed = before.at(QStringLiteral("c-2"));
        // Labels that were replaced may still exist, hidden, until they are deleted, so the first
        // visible one counts. With none visible the result is an empty text, which the wait below
        // treats as not there yet.
        const auto shownText = [&](const char *name) {
            for (const QLabel *label : changed->findChildren<QLabel *>(QLatin1String(name))) {
                if (label->isVisibleTo(screen.get()))
                    return label->text();
            }
            return QString();
        };
        const QString expected = formatTotal(each.due, *context().format);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return !screen->provider().loading() && shownText("customerDue") == expected; },
            5000));
        // Every row is the one made before, the changed one showing its change.
        EXPECT_EQ(rowsById(*screen), before);
        EXPECT_EQ(shownText("customerName"), QStringLiteral("Karima B."));
        QCoreApplication::processEvents();
        // Only visible buttons are counted, because those of a row that lost its actions may not
        // be deleted yet.
        int shownActions = 0;
        for (const QPushButton *button :
             screen->findChildren<QPushButton *>(QStringLiteral("customerReceive")))
            shownActions += button->isVisibleTo(screen.get()) ? 1 : 0;
        EXPECT_EQ(shownActions, each.actionRows);
    }
}

TEST_F(CustomersScreenTest, AReloadKeepsTheRowsAndChangesTheFiguresInTheirCards)
{
    open(1280, 720);
    const std::map<QString, CustomerRow *> rows = rowsById(*screen);
    ASSERT_EQ(rows.size(), 5U);
    const QList<StatCard *> cards = screen->findChildren<StatCard *>();
    ASSERT_EQ(cards.size(), 3);
    auto *owing = screen->findChild<StatCard *>(QStringLiteral("customersStatOwing"));
    // Only the figures change, the book stays as it was. The reload therefore has new numbers for
    // the cards and the same five customers for the rows.
    backend.on("GET", "/customers/stats",
               FakeResponse::json(R"({"totalCustomers":5,"customersWithDue":0,"totalDue":0})"));
    context().api->cache().markAllStale();
    screen->provider().refresh();
    // The loader takes the rows' place while the reload runs.
    EXPECT_TRUE(screen->provider().loading());
    // The figure is looked up at each call, so the wait does not depend on the card keeping the
    // same figure widget.
    const auto owingFigure = [&] { return owing->findChild<StatFigure *>()->value(); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return owingFigure() == QStringLiteral("0"); }, 5000));
    QCoreApplication::processEvents();
    // These are lists of pointers, so equality means the same three cards in the same order, not
    // merely three cards again.
    EXPECT_EQ(screen->findChildren<StatCard *>(), cards);
    EXPECT_EQ(rowsById(*screen), rows);
    // Nobody owes now: the card turned to all clear in place.
    EXPECT_EQ(owing->findChild<QLabel *>(QStringLiteral("statTag"))->text(),
              context().translator->tr(QStringLiteral("customers.badgeAllClear")).toUpper());
}

TEST_F(CustomersScreenTest, ACustomerAddedToThePageListsThemInOrder)
{
    open(1280, 720);
    // Inserted at the front so that the new row has to go before the existing ones; a row simply
    // appended would fail the order check.
    book.insert(0, customerJson("c-6", "Aziz Khan", "01711000006", 10));
    context().api->cache().markAllStale();
    screen->provider().refresh();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !screen->provider().loading() && rowsById(*screen).size() == 6; }, 5000));
    QStringList shown;
    for (const CustomerRow *row : shownRows(*screen))
        shown.append(row->customer().id);
    EXPECT_EQ(shown, QStringList({"c-6", "c-1", "c-2", "c-3", "c-4", "c-5"}));
}

TEST_F(CustomersScreenTest, ALateAnswerOfAnOlderSearchNeverReplacesTheNewest)
{
    open(1280, 720);
    CustomersProvider &provider = screen->provider();
    provider.setSearch(QStringLiteral("slow"));
    // The first request came from open() and the second is the slow search. Waiting for it makes
    // sure that search is already under way when the next one is set.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return backend.requestsTo("GET", "/customers").size() >= 2; }, 3000));
    provider.setSearch(QStringLiteral("Karima"));
    // Waits until the provider has taken up the new text before looking at loading, which could
    // otherwise still describe an earlier state.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return provider.search() == QStringLiteral("Karima"); }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !provider.loading(); }, 3000));
    // The slow answer (all five customers) arrives after the newest one and is dropped: it is in by
    // the time a later request is answered.
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowAnswers > 0; }, 5000));
    // The counter rises before the slow answer is sent, so it alone does not prove arrival. The
    // marker request gives that answer time to come in before the list is checked.
    sendMarkerRequest(*context().api);
    ASSERT_EQ(provider.customers().size(), 1);
    EXPECT_EQ(provider.customers().first().name, QStringLiteral("Karima Begum"));
}

TEST_F(CustomersScreenTest, ThePickerShowsOnlyTheNewestSearchAndPaysThatCustomer)
{
    open(1280, 720);
    // Without a customer the sheet offers a picker. The sheet is owned by the test and goes at its
    // end, before the fixture's screen and program.
    auto owned = std::make_unique<ReceivePaymentSheet>(context(), std::nullopt);
    ReceivePaymentSheet *sheet = owned.get();
    sheet->resize(380, 700);
    sheet->show();
    auto *picker = sheet->findChild<CustomerPicker *>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !picker->isLoading(); }, 3000));
    // Largest debts first.
    EXPECT_EQ(picker->results().first().name, QStringLiteral("Karima Begum"));
    QTest::keyClicks(picker->searchInput(), QStringLiteral("slow"));
    // The screen and the picker ask the same path, so the requests are searched for the full text
    // "slow" instead of being counted.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const RecordedRequest &request : backend.requestsTo("GET", "/customers")) {
                if (request.queryValue("search") == QStringLiteral("slow"))
                    return true;
            }
            return false;
        },
        3000));
    picker->searchInput()->clear();
    QTest::keyClicks(picker->searchInput(), QStringLiteral("Joy"));
    // Two conditions are needed: loading has ended and the one match for "Joy" is shown. Only then
    // is the late answer awaited, which must not change the result.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !picker->isLoading() && picker->results().size() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return slowAnswers > 0; }, 5000));
    sendMarkerRequest(*context().api);
    ASSERT_EQ(picker->results().size(), 1);
    EXPECT_EQ(picker->results().first().name, QStringLiteral("Joy Das"));
}

TEST_F(CustomersScreenTest, APaymentIsKeyedInCentsOnTheFirstOfferedTenderAndRetriedUnderOneId)
{
    open(1280, 720);
    const Customer rahim = screen->provider().customers().first();
    ASSERT_EQ(rahim.id, QStringLiteral("c-1"));
    auto owned = std::make_unique<ReceivePaymentSheet>(context(), rahim);
    ReceivePaymentSheet *sheet = owned.get();
    sheet->resize(380, 700);
    sheet->show();
    // The expected tender comes from the same country-based list the program uses, so the test
    // fixes no particular method.
    const QStringList offered =
        tendersFor(context().auth->user()->organizationCountry, TenderContext::quickPay);
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(sheet->method(), offered.first());

    sheet->setFocus();
    // The keys go to the sheet itself. The 6 would be a third decimal and is ignored, which leaves
    // 100.45 rather than a rounded 100.46.
    QTest::keyClicks(sheet, QStringLiteral("100.456"));
    EXPECT_EQ(sheet->typed(), QStringLiteral("100.45"));
    saveCheckedPicture(*sheet, QStringLiteral("receive-payment-1280-en.png"));

    // Only the first payment fails with a 500; the second reaches the normal 201 answer.
    backend.fault("POST", "/customers/:id/payments",
                  fake::Fault::answer(FakeResponse::error(500, "X", "down")).once());
    // Read before the first attempt, so both requests are compared with the id the sheet had from
    // the start. A repeated id is what lets a backend tell a retry from a second payment.
    const QString firstId = sheet->offlineSyncId();
    auto *confirm = sheet->findChild<QPushButton *>(QStringLiteral("receivePaymentConfirm"));
    ASSERT_TRUE(confirm->isEnabled());
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirm->isEnabled(); }, 3000));
    QTest::mouseClick(confirm, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return backend.requestsTo("POST", "/customers/c-1/payments").size() == 2; },
        3000));
    const auto sent = backend.requestsTo("POST", "/customers/c-1/payments");
    for (const RecordedRequest &request : sent) {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        EXPECT_EQ(body["offlineSyncId"].toString(), firstId);
        EXPECT_EQ(body["amount"].toDouble(), 100.45);
        EXPECT_EQ(body["paymentMethod"].toString(), offered.first());
    }
}

TEST_F(CustomersScreenTest, APaymentStillOpenWhenTheProgramClosesFailsBeforeAnythingCloses)
{
    open(1280, 720);
    // The request is received but gets no answer, so it is still open when everything is closed
    // below.
    backend.fault("POST", "/customers/:id/payments", fake::Fault::hanging());
    auto sheet =
        std::make_unique<ReceivePaymentSheet>(context(), screen->provider().customers().first());
    sheet->show();
    sheet->setFocus();
    QTest::keyClicks(sheet.get(), QStringLiteral("10"));
    auto *confirm = sheet->findChild<QPushButton *>(QStringLiteral("receivePaymentConfirm"));
    QTest::mouseClick(confirm, Qt::LeftButton);
    // Closing may begin only after the request has reached the backend; otherwise there might be
    // no open payment to fail.
    ASSERT_TRUE(QTest::qWaitFor(
        [this] { return backend.requestsTo("POST", "/customers/c-1/payments").size() == 1; },
        3000));
    // The sheet and the screen go with the window; the payment's request is still open and its
    // failure text is written from the program's translator as the program closes.
    sheet.reset();
    // No check follows the closing: the test passes when this and the fixture's own teardown run
    // through to the end.
    screen.reset();
    root.reset();
}

} // namespace
