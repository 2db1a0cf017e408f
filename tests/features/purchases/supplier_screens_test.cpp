/*
 * Drives the supplier list and the supplier page as a user would, by clicks, keys and wheel turns,
 * against a fake backend whose recorded requests are checked afterwards. The fixture registers
 * default answers for one supplier, its products and its two unpaid purchases, and a test
 * registers a route again or sets a fault when it needs something else. Screens load and redraw
 * asynchronously, so steps wait for a visible sign before they act or compare. Answers have to be
 * in place before the click or page opening that asks for them. Hanging faults hold a request open
 * so that the state in between can be looked at.
 */
#include "features/purchases/screens/supplier_detail_screen.h"
#include "features/purchases/screens/suppliers_screen.h"

#include "core/keyboard/page_actions.h"
#include "core/shop/money_format.h"
#include "core/widgets/app_refresh_indicator.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "core/widgets/sheet_dialog.h"
#include "core/widgets/stat_figure.h"
#include "features/purchases/providers/supplier_book_provider.h"
#include "features/purchases/utils/tel_link.h"
#include "features/purchases/widgets/purchase_rows.h"
#include "features/purchases/widgets/supplier_row_delegate.h"

#include "support/error_log_capture.h"
#include "support/recording_url_launcher.h"
#include "support/shown_widgets.h"

#include "purchase_screens_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QWheelEvent>

#include <cstdlib>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// The figures agree with each other and with the two unpaid purchases below: 1550.5 - 400 =
// 1150.5, and (1000 - 400) + 550.5 = 1150.5. A later test swaps the text "1150.5" for another
// amount, so it should occur just once here.
const QByteArray kFarm = R"({"id":"s-1","name":"Fresh Farm","phone":"+880 1712-345678",
 "notes":"Delivers on Mondays","purchaseCount":3,"totalPurchased":1550.5,"totalPaid":400,
 "outstanding":1150.5})";

// The last character of the id becomes the last digit of the purchase date: "d1" gives 2024-12-21
// and "d2" gives 2024-12-22. An id therefore has to end in a digit for the date to be valid.
QByteArray due(const char *id, double total, double paid)
{
    return QStringLiteral(R"({"id":"%1","storeId":"s1","userId":"u1","vendorName":"Fresh Farm",)"
                          R"("supplierId":"s-1","purchaseDate":"2024-12-2%4","totalAmount":%2,)"
                          R"("paymentMethod":"CASH","paymentStatus":"UNPAID","paidAmount":%3,)"
                          R"("createdAt":"2024-12-20","updatedAt":"2024-12-20"})")
        .arg(QString::fromLatin1(id))
        .arg(total)
        .arg(paid)
        .arg(QString::fromLatin1(id).right(1))
        .toUtf8();
}

// The answers are registered in the constructor, before a test body opens a page. A test that
// needs a different answer registers the same route again before the request is made.
class SupplierScreensTest : public PurchaseScreensTest
{
protected:
    SupplierScreensTest()
    {
        backend.on("GET", "/suppliers", FakeResponse::json("[" + kFarm + "]"));
        backend.on("GET", "/suppliers/:id", FakeResponse::json(kFarm));
        backend.on("GET", "/suppliers/:id/products",
                   FakeResponse::json(R"([{"productId":"p1","productName":"Rice","lastUnitCost":45,
                       "lastPurchasedAt":"2024-12-01","timesBought":1},
                      {"productId":"p2","productName":"Lentils","lastUnitCost":60,
                       "lastPurchasedAt":"2024-11-01","timesBought":4}])"));
        // This answer does not depend on earlier requests: both purchases come back as unpaid even
        // after a payment was posted. Tests of paying therefore look at the choice, the toast and
        // the sent body, not at a shorter list.
        backend.on("GET", "/stock-purchases", [](const fake::RecordedRequest &) {
            return FakeResponse::json("{\"data\":[" + due("d1", 1000, 400) + "," +
                                      due("d2", 550.5, 0) +
                                      "],\"total\":2,\"page\":1,\"limit\":100,\"totalPages\":1}");
        });
    }

    // Waits for the first unpaid purchase rather than for the supplier's name, because the
    // purchases come from a request of their own and the tests click on them next. The check is an
    // EXPECT since ASSERT_TRUE returns without a value and cannot be used in a function that
    // returns a reference.
    SupplierDetailScreen &openDetail()
    {
        auto &screen = openAt<SupplierDetailScreen>(QStringLiteral("/suppliers/s-1"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return find("dueSelect_d1") != nullptr; }, 5000));
        return screen;
    }
};

// The new page's address comes from the id in the save's answer, s-9. The fixture still answers
// that page's own request with Fresh Farm, so the test checks the location and the sent body, not
// what the page shows.
TEST_F(SupplierScreensTest, ASupplierIsAddedAndOpensItsPage)
{
    SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.book().supplierCount() == 1; }, 5000));
    backend.on("POST", "/suppliers",
               FakeResponse::json(R"({"id":"s-9","name":"Karim Traders","phone":"017"})"));
    click("suppliersAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("supplierName"); }, 3000));
    // The blanks around the name are there to be trimmed: the body below holds "Karim Traders"
    // without them. The notes were left untouched and are absent from that body.
    find<QLineEdit>("supplierName")->setText(QStringLiteral("  Karim Traders "));
    find<QLineEdit>("supplierPhone")->setText(QStringLiteral("017"));
    click("supplierSave");
    ASSERT_TRUE(QTest::qWaitFor([&] { return location().startsWith(u"/suppliers/s-9"); }, 5000));
    const auto sent = backend.requestsTo("POST", QStringLiteral("/suppliers"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].body, R"({"name":"Karim Traders","phone":"017"})");
}

TEST_F(SupplierScreensTest, TheBookIsWalkedWithTheKeyboard)
{
    SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.list()->isVisible(); }, 5000));
    // Focus is put on the root so that the keys start from the page itself. They are sent to
    // whichever widget has the focus, or to the root when none has it.
    root->setFocus();
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : root.get(),
                    Qt::Key_Down);
    // One press of Down lands on row 0, so the list starts with no active row and does not skip
    // the first one.
    EXPECT_EQ(screen.list()->activeIndex(), 0);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : root.get(),
                    Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->findChild<SupplierDetailScreen *>(); }, 3000));
    EXPECT_EQ(app().router().currentLocation().path, QStringLiteral("/suppliers/s-1"));
}

TEST_F(SupplierScreensTest, EditingSendsAnEmptiedPhoneAsCleared)
{
    openDetail();
    backend.on("PUT", "/suppliers/:id",
               FakeResponse::json(R"({"id":"s-1","name":"Fresh Farm Ltd"})"));
    click("supplierEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("supplierName"); }, 3000));
    find<QLineEdit>("supplierName")->setText(QStringLiteral("Fresh Farm Ltd"));
    // An emptied phone has to travel as null. Leaving the key out, as adding does with blank
    // notes, could not tell the backend to clear the old number. The untouched notes are sent
    // along unchanged.
    find<QLineEdit>("supplierPhone")->clear();
    click("supplierSave");
    // The name field disappearing marks the end of the save. The request is read after that, since
    // taking the first element of an empty list would be invalid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find<QLineEdit>("supplierName"); }, 5000));
    EXPECT_EQ(backend.requestsTo("PUT", QStringLiteral("/suppliers/s-1"))[0].body,
              R"({"name":"Fresh Farm Ltd","phone":null,"notes":"Delivers on Mondays"})");
}

TEST_F(SupplierScreensTest, DuesArePaidTogetherAndThePayButtonWaitsForTheReload)
{
    SupplierDetailScreen &screen = openDetail();
    click("dueSelect_d1");
    // The layout is left to settle after the first choice, so that the second click meets the
    // checkbox in its final place.
    waitForSettledLayout(*root);
    click("dueSelect_d2");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("supplierPayTotal"); }, 3000));
    // What is left to pay is summed, not the full totals: 1000 - 400 = 600 for d1 and 550.5 for d2
    // make 1150.5. With both chosen, the select-all button turns into "select none".
    EXPECT_TRUE(find<QLabel>("supplierPayTotal")->text().contains(QStringLiteral("₹1,150.5")));
    EXPECT_EQ(find("supplierSelectAllDue")->text(), tr("purchases.selectNone").toUpper());
    EXPECT_EQ(find("supplierTab_due")->text(),
              (tr("suppliers.tabDue") + QStringLiteral(" (2)")).toUpper());
    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":2,"totalPaid":1150.5})"));
    // The fault is set after the page has loaded its purchases, so it catches the requests that
    // follow the payment. The payment itself is a POST to another path and is answered at once.
    backend.fault("GET", "/stock-purchases", fake::Fault::hanging());
    click("supplierPayDue");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayConfirm"); }, 3000));
    click("bulkPayConfirm");
    // The reload after the payment: the due list and the history.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 2; }, 5000));
    // The payment has been answered by now, but its reloads are still held open. paying() has to
    // stay true through them, or the same purchases could be paid again from the old list.
    EXPECT_TRUE(screen.paying());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find("supplierPayDue"); }, 3000))
        << "paid purchases are no longer chosen";
    EXPECT_TRUE(toastShown(context().translator->trParams(
        QStringLiteral("purchases.bulkPaidToast"),
        {{QStringLiteral("count"), QStringLiteral("2")},
         {QStringLiteral("amount"), formatTotal(1150.5, *context().format)}})))
        << "the backend's count and amount";
    // The fault is lifted before the held requests are let go, so that a request made in response
    // does not hang in turn and keep paying() true.
    backend.clearFaults();
    backend.releaseHung();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.paying(); }, 5000));
    EXPECT_EQ(backend.requestsTo("POST", QStringLiteral("/stock-purchases/payments/bulk"))[0].body,
              R"({"purchaseIds":["d1","d2"],"paymentMethod":"CASH"})");
}

TEST_F(SupplierScreensTest, ProductsStandInTheOrderReceivedAndAreBoughtAgain)
{
    openDetail();
    click("supplierTab_products");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierProduct_p1"); }, 3000));
    waitForSettledLayout(*root);
    // Positions are mapped to the root because y() alone is relative to a widget's own parent, and
    // the two rows need not share one.
    EXPECT_LT(find<QWidget>("supplierProduct_p1")->mapTo(root.get(), QPoint()).y(),
              find<QWidget>("supplierProduct_p2")->mapTo(root.get(), QPoint()).y())
        << "the product bought once, sent first, stands above the one bought four times";
    // The second product is chosen first on purpose. The route then has to carry "p2,p1", which
    // tells the order of choosing apart from the order on the page.
    click("supplierProduct_p2");
    click("supplierProduct_p1");
    click("supplierBuyAgain");
    const RouteLocation shown = app().router().currentLocation();
    EXPECT_EQ(shown.path, QStringLiteral("/purchases/new"));
    EXPECT_EQ(shown.queryValue(u"supplier"), QStringLiteral("Fresh Farm"));
    EXPECT_EQ(shown.queryValue(u"productIds"), QStringLiteral("p2,p1")) << "in the order chosen";
}

TEST_F(SupplierScreensTest, AFailedBulkPaymentKeepsTheChoiceAndSaysSo)
{
    SupplierDetailScreen &screen = openDetail();
    click("supplierSelectAllDue");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierPayDue"); }, 3000));
    // The status 400 makes the payment fail after both purchases were chosen. Keeping the pay
    // button and both ticks lets the user try again without choosing anew.
    backend.on("POST", "/stock-purchases/payments/bulk", FakeResponse::json("{}", 400));
    click("supplierPayDue");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayConfirm"); }, 3000));
    click("bulkPayConfirm");
    ASSERT_TRUE(QTest::qWaitFor([&] { return toastShown(tr("purchases.bulkPayFailed")); }, 5000));
    // The toast and the end of paying are awaited separately, as one need not come in the same
    // step as the other.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.paying(); }, 5000));
    ASSERT_TRUE(find("supplierPayDue"));
    EXPECT_TRUE(find<QCheckBox>("dueSelect_d1")->isChecked());
    EXPECT_TRUE(find<QCheckBox>("dueSelect_d2")->isChecked());
}

// The three answers share the status 409, so the message alone decides. The second case differs
// from the first in its capital letter and full stop, the third just in the full stop, and both
// count as ordinary failures.
TEST_F(SupplierScreensTest, TheSaveAnswerDecidesWhetherTheNameIsTaken)
{
    const struct
    {
        const char *message;
        bool taken;
    } cases[] = {
        {"A supplier with this name already exists.", true},
        // Anything but the exact words is an ordinary failure, shown as the server said it.
        {"a supplier with this name already exists", false},
        {"A supplier with this name already exists", false},
    };
    SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.book().supplierCount() == 1; }, 5000));
    click("suppliersAdd");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("supplierName"); }, 3000));
    find<QLineEdit>("supplierName")->setText(QStringLiteral("   "));
    EXPECT_FALSE(find("supplierSave")->isEnabled()) << "a blank name cannot be saved";
    find<QLineEdit>("supplierName")->setText(QStringLiteral("Fresh Farm"));
    // The dialog opened above serves all the cases. The name stays in its field after a refusal,
    // so each pass just registers the next answer and saves again.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        backend.on(
            "POST", "/suppliers",
            FakeResponse::json(
                QStringLiteral(R"({"message":"%1"})").arg(QString::fromLatin1(c.message)).toUtf8(),
                409));
        // A fresh capture for each pass keeps one case's log lines from counting in the next. A
        // taken name is the user's to correct and leaves the log empty, while other failures must
        // write to it.
        const ErrorLogCapture log;
        click("supplierSave");
        const QString expected =
            c.taken ? tr("suppliers.nameTaken") : QString::fromLatin1(c.message);
        ASSERT_TRUE(QTest::qWaitFor([&] { return toastShown(expected); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierSave")->isEnabled(); }, 3000))
            << "the dialog stays open to try again";
        EXPECT_EQ(log.lines().isEmpty(), c.taken) << "only a real failure is reported";
    }
}

TEST_F(SupplierScreensTest, TheBookTellsAnEmptyBookFromASearchThatFindsNothing)
{
    backend.on("GET", "/suppliers", FakeResponse::json("[]"));
    SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.book().loading(); }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("suppliersEmptyTitle"); }, 3000));
    EXPECT_TRUE(find("suppliersEmptyAdd")) << "the empty book offers to add one";
    // The search is set on the book itself, not typed. Three blanks must count as no search, so
    // the view with its add button stays, while "farm" switches to the message for a search
    // without matches.
    screen.book().setSearch(QStringLiteral("   "));
    EXPECT_TRUE(find<QLabel>("suppliersEmptyTitle")) << "blanks are no search";
    screen.book().setSearch(QStringLiteral("farm"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find<QLabel>("suppliersEmptyTitle"); }, 3000))
        << "the empty book's view is gone once its drawing is over";
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The message is looked up by its text. findChildren also returns hidden labels, so
            // visibility is checked too, or a label waiting unseen would pass.
            const QList<QLabel *> labels = root->findChildren<QLabel *>();
            return std::any_of(labels.begin(), labels.end(), [&](const QLabel *label) {
                return label->isVisible() && label->text() == tr("suppliers.noMatches");
            });
        },
        3000));
}

TEST_F(SupplierScreensTest, TheProductsTabSearchesAndChoosesOnlyWhatItShows)
{
    // Seven products are made, one more than the six that go without a search field. The first two
    // are named Rice and the other five Oil. The number also ends the date "2024-12-0%2", so it
    // must stay a single digit.
    QByteArray products = "[";
    for (int i = 1; i <= 7; ++i) {
        products +=
            QStringLiteral(R"(%1{"productId":"p%2","productName":"%3 %2",)"
                           R"("lastUnitCost":10,"lastPurchasedAt":"2024-12-0%2","timesBought":%2})")
                .arg(i > 1 ? QStringLiteral(",") : QString())
                .arg(i)
                .arg(i <= 2 ? QStringLiteral("Rice") : QStringLiteral("Oil"))
                .toUtf8();
    }
    products += "]";
    backend.on("GET", "/suppliers/:id/products", FakeResponse::json(products));
    openDetail();
    click("supplierTab_products");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QWidget>("supplierProductSearch"); }, 3000))
        << "more than six products can be searched";
    // The name belongs to the widget around the field, so the line edit that takes the keys is
    // looked up inside it.
    auto *search = find<QWidget>("supplierProductSearch")->findChild<QLineEdit *>();
    ASSERT_TRUE(search);
    QTest::keyClicks(search, QStringLiteral("rice"));
    // The third product is the first one named Oil, so its disappearance shows that the search has
    // taken effect. Choosing all before that could still pick up the hidden ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("supplierProduct_p3"); }, 3000));
    // Two of the seven products match "rice", so the count has to read 2 and the route has to
    // carry p1 and p2 alone.
    click("supplierSelectAllProducts");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("supplierBuyCount"); }, 3000));
    EXPECT_EQ(find<QLabel>("supplierBuyCount")->text(),
              context().translator->trParams(QStringLiteral("purchases.bulkPayCount"),
                                             {{QStringLiteral("count"), QStringLiteral("2")}}));
    click("supplierBuyAgain");
    EXPECT_EQ(app().router().currentLocation().queryValue(u"productIds"), QStringLiteral("p1,p2"))
        << "the shown products, in the order received";
}

TEST_F(SupplierScreensTest, TheBulkPaySheetIsABottomSheetWithItsDragHandleAtEveryWidth)
{
    openDetail();
    // The purchases are chosen once, before the loop. The pay button awaited at each width
    // therefore also shows that the choice outlives resizing the window.
    click("supplierSelectAllDue");
    for (const int width : {kDesktopWidth, 640, 639, 400}) {
        SCOPED_TRACE(width);
        resizeAndSettle(width, 800);
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierPayDue"); }, 3000));
        click("supplierPayDue");
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayCancel"); }, 3000));
        auto *handle = find<QWidget>("modalSheetHandle");
        ASSERT_TRUE(handle);
        EXPECT_TRUE(handle->isVisible());
        auto *sheet = find<SheetDialog>("bulkPaySheet");
        ASSERT_TRUE(sheet);
        const QWidget *panel = sheet->panel();
        // The panel's geometry is given in its parent's coordinates, so its bottom can be compared
        // directly with that of the parent's own rectangle.
        EXPECT_EQ(panel->geometry().bottom(), panel->parentWidget()->rect().bottom())
            << "standing on the window's bottom edge";
        click("bulkPayCancel");
        // The sheet has to be gone before the next width is tried, or the following pass could
        // find the old sheet's widgets. Cancelling must also send no payment, which is checked
        // after the loop.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("bulkPayCancel"); }, 3000));
    }
    EXPECT_TRUE(
        backend.requestsTo("POST", QStringLiteral("/stock-purchases/payments/bulk")).isEmpty());
}

TEST_F(SupplierScreensTest, PullingTheBookDownReadsItAgainUnderTheRows)
{
    for (const int width : {kDesktopWidth, 400}) {
        SCOPED_TRACE(width);
        // On the second pass the book is already the page shown, so another page is opened first
        // and the list is then entered anew at the new width. On the first pass there is no root
        // yet.
        if (root)
            openAt<SupplierDetailScreen>(QStringLiteral("/suppliers/s-1"), width);
        SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"), width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen.list()->isVisible(); }, 5000));
        auto *pull = screen.findChild<AppRefreshIndicator *>();
        ASSERT_TRUE(pull);
        // The fault is set once the list is visible, so the first load has gone through. It holds
        // a single request, the one the pull causes.
        backend.fault("GET", "/suppliers", fake::Fault::hanging().once());
        QWidget *page = find<QScrollArea>("suppliersScroll")->viewport();
        // Two notches of the wheel upwards at the top of the page.
        for (int notch = 0; notch < 2; ++notch) {
            // An angle delta of 120 is one notch of a common mouse wheel, and a positive value
            // scrolls up. The pixel delta is left empty, as with a mouse that reports notches
            // alone.
            QWheelEvent wheel(QPointF(10, 10), page->mapToGlobal(QPointF(10, 10)), QPoint(),
                              QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(page, &wheel);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000))
            << "the cached book is no answer to a pull";
        EXPECT_TRUE(pull->isRefreshing());
        EXPECT_TRUE(screen.list()->isVisible()) << "the rows stay while the book is read";
        backend.releaseHung();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !pull->isRefreshing(); }, 5000));
    }
}

TEST_F(SupplierScreensTest, AReloadChangesTheRowsAndFiguresInPlace)
{
    const QByteArray shop = R"({"id":"s-2","name":"Green Grocer","outstanding":0})";
    backend.on("GET", "/suppliers", FakeResponse::json("[" + kFarm + "," + shop + "]"));
    SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.book().supplierCount() == 2; }, 5000));
    auto *rows = screen.findChild<QStandardItemModel *>();
    // The pointers to the first row and to the card are kept so that they can be compared after
    // the reload. Equal values would not show whether the widgets and items had been made again.
    QStandardItem *farm = rows->item(0);
    QWidget *owed = find<QWidget>("statOwed");
    // The spies start after the first load, so they count just what the two reloads do.
    QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
    QSignalSpy changes(rows, &QAbstractItemModel::dataChanged);
    // The new answer is registered and the cache emptied before load(), so that the book comes
    // from the backend and not from the earlier answer.
    const auto reload = [&](const QByteArray &book) {
        backend.on("GET", "/suppliers", FakeResponse::json(book));
        context().api->cache().clear();
        screen.book().load();
    };

    // QByteArray::replace changes the array it is called on, so a copy of the constant is taken.
    // Just the outstanding amount is hit: 1550.5 does not contain "1150.5". The other supplier
    // owes 0, so the card's total becomes 150.5 as well.
    const QByteArray paid = QByteArray(kFarm).replace("1150.5", "150.5");
    reload("[" + paid + "," + shop + "]");
    const QString total = formatTotal(150.5, *context().format);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return rows->item(0)->data(kSupplierAmountRole).toString() == total; }, 5000));
    EXPECT_EQ(rows->item(0), farm) << "the row is changed, not made again";
    EXPECT_EQ(resets.size(), 0);
    // The first argument of dataChanged is the top-left index of the changed range, which gives
    // the row where each change begins.
    for (const QList<QVariant> &change : changes)
        EXPECT_EQ(change.at(0).toModelIndex().row(), 0) << "only the paid supplier's row";
    EXPECT_EQ(find<QWidget>("statOwed"), owed) << "the card shows its new figure itself";
    EXPECT_EQ(owed->findChild<StatFigure *>()->value(), total);

    const QByteArray third = R"({"id":"s-3","name":"Hill Dairy","outstanding":20})";
    // A third supplier cannot be shown by changing rows in place, so one model reset is expected
    // here, after none for the change of amount.
    reload("[" + paid + "," + shop + "," + third + "]");
    ASSERT_TRUE(QTest::qWaitFor([&] { return rows->rowCount() == 3; }, 5000));
    EXPECT_EQ(resets.size(), 1) << "another supplier changes the book's shape";
    EXPECT_EQ(rows->item(2)->data(kPurchaseIdRole).toString(), QStringLiteral("s-3"));
}

// Spaces, dashes and brackets are dropped, and a plus is kept at the start but not further in, so
// "1+2" becomes "tel:12". The hash appears as %23 because a bare one would begin the URL's
// fragment.
TEST(TelLink, KeepsOnlyDialableCharacters)
{
    const struct
    {
        const char *phone;
        const char *url;
    } cases[] = {
        {"+880 1712-345678", "tel:+8801712345678"},
        {"(02) 555 01*2#", "tel:0255501*2%23"},
        {"call me", ""},
        {"1+2", "tel:12"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.phone);
        // A text without anything to dial yields no URL. It is compared as an empty string, so
        // "call me" fits into the same table.
        const std::optional<QUrl> url = telLink(QString::fromUtf8(c.phone));
        EXPECT_EQ(url ? url->toString(QUrl::FullyEncoded) : QString(), QString::fromLatin1(c.url));
    }
}

TEST_F(SupplierScreensTest, ThePhoneIsCopiedOnADeskCalledOnAPhoneAndChattedWithEverywhere)
{
    auto launcher = std::make_unique<RecordingUrlLauncher>();
    // The reference is taken before the pointer is moved into the plugins. Moving a unique_ptr
    // does not move the object, so the test can go on reading what was opened while the plugins
    // own it.
    RecordingUrlLauncher &urls = *launcher;
    plugins.add(QString(UrlLauncher::kPluginName), std::move(launcher));
    for (const int width : {kDesktopWidth, 400}) {
        SCOPED_TRACE(width);
        // Opened links and the clipboard are emptied for each width, so that the counts and the
        // copied text below belong to this pass.
        urls.opened.clear();
        QGuiApplication::clipboard()->clear();
        if (root)
            openAt<SuppliersScreen>(QStringLiteral("/suppliers"), width);
        openAt<SupplierDetailScreen>(QStringLiteral("/suppliers/s-1"), width);
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierWhatsApp") != nullptr; }, 5000));
        const bool desk = width == kDesktopWidth;
        EXPECT_EQ(find("supplierCopyPhone") != nullptr, desk);
        EXPECT_EQ(find("supplierCall") != nullptr, !desk);
        if (desk) {
            // The number reads left to right and the smaller copy mark stands at its end.
            // Checked as soon as both stand side by side at equal widths: a later load draws the
            // page anew.
            QWidget *copy = nullptr;
            QWidget *chat = nullptr;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    copy = shownChild(*root, QStringLiteral("supplierCopyPhone"));
                    chat = shownChild(*root, QStringLiteral("supplierWhatsApp"));
                    return copy && chat && std::abs(copy->width() - chat->width()) <= 1;
                },
                3000))
                << "the two contact buttons share the row";
            auto *number = copy->findChild<QWidget *>(QStringLiteral("supplierCopyPhoneNumber"));
            auto *mark = copy->findChild<QWidget *>(QStringLiteral("supplierCopyPhoneMark"));
            ASSERT_TRUE(number && mark);
            EXPECT_TRUE(mark->isVisible());
            // x() + width() - 1 is the last pixel column of the number, so the mark has to begin
            // to the right of it without overlapping.
            EXPECT_GT(mark->x(), number->x() + number->width() - 1);
            EXPECT_EQ(copy->accessibleName(), QStringLiteral("+880 1712-345678"));
        }
        click(desk ? "supplierCopyPhone" : "supplierCall");
        click("supplierWhatsApp");
        // Copying opens no link, so a desk records just the chat. On a phone the call comes first
        // and the chat second, which is why first() and last() are read below.
        ASSERT_EQ(urls.opened.size(), desk ? 1 : 2);
        if (desk)
            EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("+880 1712-345678"));
        else
            EXPECT_EQ(urls.opened.first().toString(), QStringLiteral("tel:+8801712345678"));
        EXPECT_TRUE(urls.opened.last().toString().contains(u"8801712345678"))
            << urls.opened.last().toString().toStdString();
    }
}

TEST_F(SupplierScreensTest, ThePageKeepsItsContentWhenTheWindowChangesClass)
{
    openDetail();
    // A phone's call button, then a desk's copy button: the page rebuilt for each window.
    for (const auto &[width, button] :
         {std::pair{400, "supplierCall"}, std::pair{1280, "supplierCopyPhone"}}) {
        SCOPED_TRACE(width);
        resizeAndSettle(width, 800);
        const QString name = QString::fromLatin1(button);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownChild(*root, name) != nullptr; }, 3000));
    }
}

// The number is dialled as the shop's organisation dials, whatever the user's own country.
TEST_F(SupplierScreensTest, WhatsAppDialsWithTheOrganisationsCountry)
{
    auto launcher = std::make_unique<RecordingUrlLauncher>();
    RecordingUrlLauncher &urls = *launcher;
    plugins.add(QString(UrlLauncher::kPluginName), std::move(launcher));
    // The user's country is BD while the link is expected to hold 91 before the ten digits of
    // "98765 43210". Dialling by the user's country would put 880 there and fail. The session is
    // saved before the page is opened so that the page starts with it.
    UserInfo who = user(QStringLiteral("u-1"));
    who.country = QStringLiteral("BD");
    saveSession(who, {store(QStringLiteral("s1"))});
    backend.on("GET", "/suppliers/:id",
               FakeResponse::json(R"({"id":"s-1","name":"Fresh Farm","phone":"98765 43210"})"));
    openAt<SupplierDetailScreen>(QStringLiteral("/suppliers/s-1"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierWhatsApp") != nullptr; }, 5000));
    click("supplierWhatsApp");
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_TRUE(urls.opened.last().toString().contains(u"919876543210"))
        << urls.opened.last().toString().toStdString();
}

// A supplier page that could not be read still leads back, by its button and by the back key.
TEST_F(SupplierScreensTest, AFailedSupplierPageLeadsBackToTheBook)
{
    backend.on("GET", "/suppliers/:id",
               FakeResponse::error(404, QStringLiteral("NOT_FOUND"), QStringLiteral("Gone")));
    // The failing page is opened again for each way back, since the first pass has already left
    // it. The location must be exactly the list's path.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key" : "button");
        openAt<SupplierDetailScreen>(QStringLiteral("/suppliers/s-1"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("queryErrorRetry") != nullptr; }, 5000));
        if (byKey)
            EXPECT_TRUE(PageActions::run(PageActionKind::back));
        else
            click("pageBack");
        EXPECT_TRUE(QTest::qWaitFor([&] { return location() == u"/suppliers"; }, 3000))
            << location().toStdString();
    }
}

// The retry of a book that failed to load removes its own error view: that may happen only once
// the retry's click is over (the sanitiser catches a view deleted under its own click).
TEST_F(SupplierScreensTest, RetryingAFailedBookShowsItWithoutAClearButtonInTheSearch)
{
    // The fault takes the place of the registered answer while it is set. Clearing it brings the
    // fixture's one supplier back, so the retry succeeds without registering the route again.
    backend.fault(
        "GET", "/suppliers",
        fake::Fault::answer(FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("Down"))));
    SuppliersScreen &screen = openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("queryErrorRetry") != nullptr; }, 5000));
    backend.clearFaults();
    click("queryErrorRetry");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.book().suppliers().size() == 1; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !find("queryErrorRetry"); }, 3000));

    auto *search = find<QWidget>("suppliersSearch");
    ASSERT_TRUE(search);
    // Text is typed first because a clear button would be expected to show when there is something
    // to clear. It must be missing even then.
    QTest::keyClicks(search->findChild<QLineEdit *>(), QStringLiteral("fresh"));
    EXPECT_EQ(search->findChild<QWidget *>(QStringLiteral("searchClear")), nullptr);
}

TEST_F(SupplierScreensTest, Pictures)
{
    openDetail();
    // The page loads again in the new language before it is drawn.
    savePictures(QStringLiteral("supplier-detail"), [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return shownChild(*root, QStringLiteral("supplierWhatsApp")) != nullptr; },
            5000));
    });
    click("supplierTab_products");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierProduct_p1"); }, 3000));
    // A product is chosen before the picture is taken, so that the button for buying again is part
    // of it.
    click("supplierProduct_p1");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierBuyAgain"); }, 3000));
    savePictures(QStringLiteral("supplier-products"));
    click("supplierTab_due");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierSelectAllDue"); }, 3000));
    click("supplierSelectAllDue");
    // Works whether or not the sheet is open: an open one is cancelled and awaited to be gone,
    // then a new one is opened. That lets it be called once directly and be handed to savePictures
    // as the step that restores the sheet. A failed ASSERT in here leaves just the lambda, not the
    // test.
    const auto openSheet = [&] {
        if (find("bulkPayCancel"))
            click("bulkPayCancel");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("bulkPayCancel"); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierPayDue"); }, 3000));
        click("supplierPayDue");
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayCancel"); }, 3000));
    };
    openSheet();
    savePictures(QStringLiteral("supplier-bulk-pay"), openSheet);
    // The sheet is closed before the test moves on to the list, so that it does not stand over the
    // pages drawn next.
    click("bulkPayCancel");

    openAt<SuppliersScreen>(QStringLiteral("/suppliers"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("suppliersAdd"); }, 3000));
    waitForSettledLayout(*root);
    savePictures(QStringLiteral("suppliers"));
    // Follows the same pattern as openSheet for the form: cancel an open one, wait until it is
    // gone, then open a fresh one. The wait in between keeps the last check from being met by the
    // old form's cancel button.
    const auto openForm = [&] {
        if (find("supplierCancel"))
            click("supplierCancel");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("supplierCancel"); }, 3000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("suppliersAdd"); }, 3000));
        click("suppliersAdd");
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierCancel"); }, 3000));
    };
    openForm();
    savePictures(QStringLiteral("supplier-form"), openForm);
}

} // namespace
