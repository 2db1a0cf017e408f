/*
 * Drives the purchases list the way a user does, with clicks, held presses and keys, against a
 * fake backend. The fixture registers answers for the period's figures and for two pages of
 * purchases; every test then opens the list through openList, acts on it, and checks widgets,
 * provider state, the route or the requests the backend recorded. The tests about unsent purchases
 * put rows into the database's outbox and watch the pending list. Loading, dialogs and toasts
 * arrive through the event loop, so such results are awaited with a time limit. An answer
 * registered later in a test replaces the fixture's answer for that route.
 */
#include "features/purchases/screens/purchases_screen.h"

#include "core/db/app_database.h"
#include "core/layout/app_layout.h"
#include "core/router/route_location.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/active_row_frame.h"
#include "core/widgets/pending_record_list.h"
#include "core/widgets/range_calendar.h"
#include "core/widgets/row_cursor.h"
#include "core/widgets/tap_card.h"
#include "features/purchases/providers/purchases_provider.h"
#include "features/purchases/widgets/bulk_pay_bar.h"
#include "features/purchases/widgets/purchase_list_view.h"
#include "features/purchases/widgets/purchases_filter_sheet.h"
#include "support/applied_sales.h"
#include "support/await.h"

#include "purchase_screens_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// Builds one purchase as the backend would send it. What is still owed is not a field of its own:
// it follows from total less paid, so 1000 and 400 leave 600. The texts are pasted in unescaped
// and must hold no quotes or backslashes.
QByteArray purchaseJson(const char *id, const char *vendor, double total, double paid,
                        const char *status, const char *notes = "")
{
    // The order of the arg calls matters, because each call fills the lowest markers still left:
    // id and vendor take %1 and %2 together, the two amounts take %3 and %4, and status and notes
    // take %5 and %6. A percent sign followed by a digit in the vendor would be taken for a marker
    // by the later calls.
    return QStringLiteral(R"({"id":"%1","storeId":"s1","userId":"u1","userName":"Asha",)"
                          R"("vendorName":"%2","invoiceNumber":"INV-%1",)"
                          R"("purchaseDate":"2024-12-30T10:15:00.000Z","notes":"%6",)"
                          R"("totalAmount":%3,"paymentMethod":"CASH","paymentStatus":"%5",)"
                          R"("paidAmount":%4,"createdAt":"2024-12-30","updatedAt":"2024-12-30"})")
        .arg(QString::fromLatin1(id), QString::fromLatin1(vendor))
        .arg(total)
        .arg(paid)
        .arg(QString::fromLatin1(status), QString::fromUtf8(notes))
        .toUtf8();
}

// Holds the common data and the helpers that turn a row number into a click. Page one has p1 owing
// 600, p2 owing 250.5 and p4 paid in full, in rows 0 to 2; page two has p3 owing 300. The sums
// expected in the tests come from these figures.
class PurchasesScreenTest : public PurchaseScreensTest
{
protected:
    PurchasesScreenTest()
    {
        backend.on("GET", "/stock-purchases/summary",
                   FakeResponse::json(R"({"total":5400.5,"outstandingTotal":1250,"count":4})"));
        // Answers by the page asked for, so moving to page two really changes the rows. A request
        // without a page number, or with one other than 2, gets the first page.
        backend.on("GET", "/stock-purchases", [](const fake::RecordedRequest &request) {
            const bool second = request.query.queryItemValue(QStringLiteral("page")) == u"2";
            const QList<QByteArray> rows =
                second ? QList<QByteArray>{purchaseJson("p3", "Karim Traders", 300, 0, "UNPAID")}
                       : QList<QByteArray>{purchaseJson("p1", "Fresh Farm", 1000, 400, "PARTIAL",
                                                        "Rice and lentils for the month; the "
                                                        "driver will bring the second half of "
                                                        "the order on Friday with the bill"),
                                           purchaseJson("p2", "Daily Foods", 250.5, 0, "UNPAID"),
                                           purchaseJson("p4", "Rahim Store", 800, 800, "PAID")};
            return FakeResponse::json("{\"data\":[" + rows.join(',') +
                                      "],\"total\":4,\"page\":1,\"limit\":20,\"totalPages\":2}");
        });
    }

    // Returns only once the provider has loaded and the layout has settled. Clicks are aimed at
    // row positions, and those would be wrong while rows are still missing or moving. The width
    // defaults to a desktop window.
    PurchasesScreen &openList(int width = kDesktopWidth)
    {
        PurchasesScreen &screen = openAt<PurchasesScreen>(QStringLiteral("/purchases"), width);
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.provider().loaded(); }, 5000));
        waitForSettledLayout(*root);
        return screen;
    }

    // The point is in the coordinates of the list's viewport, so mouse events must be sent to the
    // viewport and not to the list itself.
    static QPoint rowCentre(PurchasesScreen &screen, int row)
    {
        PurchaseListView *list = screen.list();
        return list->visualRect(list->model()->index(row, 0)).center();
    }

    void clickRow(PurchasesScreen &screen, int row)
    {
        // Events posted by the click are handled before returning, which lets a caller check the
        // selection or the route on its next line.
        QTest::mouseClick(screen.list()->viewport(), Qt::LeftButton, {}, rowCentre(screen, row));
        QCoreApplication::processEvents();
    }

    // Reads the text through the property system, so it works for different kinds of widget as
    // long as they have a text property; without one the result is an empty string.
    QString text(const char *name) { return find<QWidget>(name)->property("text").toString(); }
};

TEST_F(PurchasesScreenTest, ThreePurchasesOnTwoPagesArePaidTogetherForWhatWasShown)
{
    PurchasesScreen &screen = openList();
    click("purchasesSelect");
    clickRow(screen, 0);
    clickRow(screen, 1);
    clickRow(screen, 2); // paid in full: not chosen
    EXPECT_EQ(screen.provider().selection().size(), 2);
    // The choice has to survive the change of page. Page one has three rows and page two has one,
    // so an item count of 1 shows that the new page has arrived and row 0 is now p3.
    screen.provider().setPage(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().items().size() == 1; }, 5000));
    clickRow(screen, 0);
    EXPECT_EQ(text("purchasesBulkPayCount"), QStringLiteral("3 selected"));
    // 600 + 250.5 + 300: the part still owed is summed, not the full totals, and p1 and p2 count
    // although their page is no longer shown.
    EXPECT_EQ(text("purchasesBulkPayTotal"), QStringLiteral("₹1,150.5"));

    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":3,"totalPaid":1150.5})"));
    click("purchasesPaySelected");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayConfirm") != nullptr; }, 3000));
    EXPECT_TRUE(find<QLabel>("bulkPaySummary")->text().contains(QStringLiteral("₹1,150.5")));
    click("payMethod_CARD");
    click("bulkPayConfirm");
    // The end of choosing marks the payment as accepted; a refused one keeps the choice, as the
    // bulk pay bar test shows. Waiting for it also makes sure the request has been recorded before
    // it is read.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.provider().selecting(); }, 5000));
    const auto sent = backend.requestsTo("POST", QStringLiteral("/stock-purchases/payments/bulk"));
    ASSERT_EQ(sent.size(), 1);
    // The body is compared as text, so the order of the ids and of the fields counts too. The paid
    // p4 must not be among them.
    EXPECT_EQ(sent[0].body, R"({"purchaseIds":["p1","p2","p3"],"paymentMethod":"CARD"})");
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return toastShown(QStringLiteral("3 purchases paid · ₹1,150.5")); }, 5000));
    EXPECT_FALSE(find<QWidget>("purchasesBulkPayBar")->isVisible());
}

TEST_F(PurchasesScreenTest, ARowOpensItsPurchaseWhichComesBackToTheList)
{
    PurchasesScreen &screen = openList();
    clickRow(screen, 1);
    const RouteLocation shown = app().router().currentLocation();
    EXPECT_EQ(shown.path, QStringLiteral("/purchases/p2"));
    // The list passes its own address along, which gives the purchase page a place to go back to.
    EXPECT_EQ(shown.queryValue(u"returnTo"), QStringLiteral("/purchases"));
}

TEST_F(PurchasesScreenTest, TheListIsWalkedWithTheKeyboardAlone)
{
    PurchasesScreen &screen = openList();
    // Puts the focus on the root first, so a key does not end up in a widget left focused by an
    // earlier step. If the application has no focused widget, the key is sent to the root
    // directly.
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        root->setFocus();
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : root.get(), key, modifiers);
        QCoreApplication::processEvents();
    };
    press(Qt::Key_Up);
    EXPECT_EQ(screen.cursor().activeRow(), 0) << "the first press takes the first row";
    // From row 0 the first two presses reach rows 1 and 2. The other two must change nothing, as
    // the cursor neither wraps round nor runs past the end.
    for (int step = 0; step < 4; ++step)
        press(Qt::Key_Down);
    EXPECT_EQ(screen.cursor().activeRow(), 2) << "held at the last row";
    // The cursor holds the row number and the frame draws it; both are checked, since one could
    // move without the other.
    EXPECT_EQ(screen.list()->findChild<ActiveRowFrame *>()->activeRow(), 2);
    // One step up from row 2 is row 1, which holds p2, so Return has to open that purchase.
    press(Qt::Key_Up);
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app().router().currentLocation().path == u"/purchases/p2"; }, 3000));
    await(root->findChild<AppLayout *>()->handleBack());
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases"; }, 3000));

    // The screen is looked up again, because coming back may have built a new one and the earlier
    // reference must not be relied on. It has to finish loading before the next key is pressed.
    PurchasesScreen &again = *root->findChild<PurchasesScreen *>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return again.provider().loaded(); }, 5000));
    press(Qt::Key_N, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases/new"; }, 3000))
        << "the new-item key: " << location().toStdString();
}

TEST_F(PurchasesScreenTest, APressHeldOnAnUnpaidPurchaseStartsChoosingAndBackEndsIt)
{
    PurchasesScreen &screen = openList();
    // Presses without letting go and reports whether choosing began within 1.5 seconds. The button
    // is released in either case, so the next hold starts from a clean state, and the release is
    // processed before the caller looks at the selection.
    const auto holdRow = [&](int row) {
        QWidget *cards = screen.list()->viewport();
        const QPoint at = rowCentre(screen, row);
        QTest::mousePress(cards, Qt::LeftButton, {}, at);
        const bool started = QTest::qWaitFor([&] { return screen.provider().selecting(); }, 1500);
        QTest::mouseRelease(cards, Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
        return started;
    };
    // The paid row has to come first: once choosing is on, the wait inside holdRow would succeed
    // at once and say nothing about this row. Here the wait runs its full time.
    EXPECT_FALSE(holdRow(2)) << "paid in full: nothing to choose";
    ASSERT_TRUE(holdRow(1));
    // A release that also counted as a click would toggle p2 off and leave nothing chosen.
    ASSERT_EQ(screen.provider().selection().size(), 1);
    EXPECT_EQ(screen.provider().selection().first().first, QStringLiteral("p2"))
        << "the release does not untick it again";
    AppLayout &shell = *root->findChild<AppLayout *>();
    // While choosing, going back is used up by leaving that mode; the route must stay where it is.
    await(shell.handleBack());
    EXPECT_FALSE(screen.provider().selecting());
    EXPECT_EQ(location(), QStringLiteral("/purchases")) << "back only ended the choosing";

    // The figures: counts under the period's totals, the amount owed opens the supplier book.
    const auto cardTexts = [&](const char *card) {
        QStringList texts;
        for (QLabel *label : find<QWidget>(card)->findChildren<QLabel *>())
            texts << label->text();
        return texts.join(u'|');
    };
    // The 4 is the count from the summary answer, not the three rows on the page.
    EXPECT_TRUE(cardTexts("statToday").contains(u"4 entries"))
        << cardTexts("statToday").toStdString();
    // Screen readers announce the card as a link: it leads to another page.
    QAccessibleInterface *owedReader =
        QAccessible::queryAccessibleInterface(find<QWidget>("statOwed"));
    ASSERT_TRUE(owedReader);
    EXPECT_EQ(owedReader->role(), QAccessible::Link);
    QTest::mouseClick(find<QWidget>("statOwed"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return app().router().currentLocation().path == u"/suppliers"; }, 3000));
    EXPECT_EQ(app().router().currentLocation().queryValue(u"returnTo"),
              QStringLiteral("/purchases"));
}

TEST_F(PurchasesScreenTest, APurchaseTheOutboxGaveUpOnIsSentAgainOrThrownAwayOnlyWhenConfirmed)
{
    // The rows must be in the database before the list opens, so the application is started
    // separately to get at its context first.
    start();
    AppDatabase &database = *context().database;
    // Puts a purchase in the outbox and marks its attempt as failed, which leaves it as a row
    // given up on. The returned id is what the pending list shows and what the names of its
    // buttons end in.
    const auto queueFailed = [&](const char *syncId, const char *vendor) {
        const JsonObject payload{{"vendorName", vendor}, {"offlineSyncId", syncId}};
        const qint64 id =
            await(database.enqueue(clock.now(), QStringLiteral("/stock-purchases"),
                                   QStringLiteral("purchase"), QString::fromLatin1(syncId), payload,
                                   120, QStringLiteral("s1"), QStringLiteral("u-1")));
        await(database.markAttemptFailed(id, 9));
        return id;
    };
    const qint64 retried = queueFailed("sync-a", "Fresh Farm");
    const qint64 dropped = queueFailed("sync-b", "Daily Foods");
    openList();
    const auto shown = [&] {
        return root->findChild<PendingRecordList *>(QStringLiteral("purchasesPending"))->shownIds();
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown().size() == 2; }, 5000))
        << "given up on, yet listed";
    savePictures(QStringLiteral("purchases-failed-outbox"));
    const auto button = [&](const char *prefix, qint64 id) {
        // The row's id is part of the object name, so two rows with the same kind of button can be
        // told apart.
        return root->findChild<QAbstractButton *>(QString::fromLatin1(prefix) +
                                                  QString::number(id));
    };

    // Retry puts only this row back in line. The clock is the test's own and is moved on by hand,
    // then the queue is drained; the other failed row must still be listed afterwards.
    QTest::mouseClick(button("pendingRetry_", retried), Qt::LeftButton);
    clock.advance(std::chrono::seconds(10));
    QCoro::waitFor(context().syncEngine->drain());
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown() == QList<qint64>{dropped}; }, 5000));

    // Cancelling has to be tried before confirming, because confirming removes the row together
    // with its discard button.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm ? "confirmed" : "cancelled");
        QTest::mouseClick(button("pendingDiscard_", dropped), Qt::LeftButton);
        QWidget *dialog = nullptr;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Goes by visibility and not just by name: the dialog cancelled in the first round
                // may still exist as a hidden child when the second one opens.
                for (QWidget *each :
                     root->findChildren<QWidget *>(QStringLiteral("confirmationDialog"))) {
                    if (each->isVisible())
                        dialog = each;
                }
                return dialog != nullptr;
            },
            3000));
        QTest::mouseClick(
            dialog->findChild<QAbstractButton *>(confirm ? QStringLiteral("confirmationConfirm")
                                                         : QStringLiteral("confirmationCancel")),
            Qt::LeftButton);
        // The guarded pointer becomes null if the dialog is deleted, so the wait below works
        // whether closing hides the dialog or destroys it.
        const QPointer<QWidget> asked = dialog;
        (void)QTest::qWaitFor(
            [&] { return (!asked || !asked->isVisible()) && shown().isEmpty() == confirm; }, 5000);
        // Decides the round, as the result of the wait is ignored. After a cancel the row must
        // still be there; after a confirm the list must be empty.
        EXPECT_EQ(shown().isEmpty(), confirm);
    }
    // The single applied entry is the retried purchase from before the loop.
    EXPECT_EQ(outbox.applied().size(), 1) << "a purchase thrown away is never sent";
}

// The notice counts what "send now" can send: the user's waiting rows. A row given up on is
// still listed but not counted, nor is a row that waits for another user's sign-in.
TEST_F(PurchasesScreenTest, ThePendingNoticeCountsOnlyTheUsersWaitingRows)
{
    start();
    // With posts dropped the waiting rows cannot be sent, so the count stays still while it is
    // checked.
    backend.fault("POST", "/stock-purchases", fake::Fault::dropped());
    AppDatabase &database = *context().database;
    const auto queue = [&](const char *syncId, const char *owner) {
        const JsonObject payload{{"vendorName", "Fresh Farm"}, {"offlineSyncId", syncId}};
        return await(database.enqueue(clock.now(), QStringLiteral("/stock-purchases"),
                                      QStringLiteral("purchase"), QString::fromLatin1(syncId),
                                      payload, 120, QStringLiteral("s1"),
                                      QString::fromLatin1(owner)));
    };
    // Three rows with one reason each: the first is given up on, the second belongs to u-2, and
    // only the third is a waiting row of u-1.
    const qint64 failed = queue("sync-a", "u-1");
    await(database.markAttemptFailed(failed, 9));
    queue("sync-b", "u-2");
    queue("sync-c", "u-1");
    openList();
    auto *notice = find<QWidget>("purchasesPendingNotice");
    auto *title = notice->findChild<QLabel *>(QStringLiteral("pendingSyncTitle"));
    // The expected title is made by the translator with a count of 1. Counting the failed row or
    // the one of u-2 as well would give 2, and counting both would give 3.
    const QString one = context().translator->trParams(QStringLiteral("sync.pendingTitle"),
                                                       {{QStringLiteral("count"), "1"}});
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice->isVisible() && title->text() == one; }, 5000))
        << title->text().toStdString();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return root->findChild<PendingRecordList *>(QStringLiteral("purchasesPending"))
                ->shownIds()
                .contains(failed);
        },
        5000))
        << "given up on, yet listed";
}

TEST_F(PurchasesScreenTest, ACustomRangeIsPickedOnTheCalendarAndADismissedOneChangesNothing)
{
    PurchasesScreen &screen = openList();
    // Returns the calendar on show or null. A dismissed calendar may linger as a hidden child, so
    // finding one is not enough.
    const auto calendar = [&]() -> RangeCalendar * {
        for (RangeCalendar *each : root->findChildren<RangeCalendar *>()) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    };
    const auto openCalendar = [&](const char *from) {
        click(from);
        // An exception is used because the fatal assertions of GoogleTest work only in functions
        // returning void, and this lambda returns the calendar. GoogleTest reports the exception
        // as a failed test.
        if (!QTest::qWaitFor([&] { return calendar() != nullptr; }, 3000))
            throw std::runtime_error("no calendar");
        return calendar();
    };
    const auto control = [](RangeCalendar *shown, const QString &name) {
        return shown->findChild<QAbstractButton *>(name);
    };

    QTest::mouseClick(control(openCalendar("preset_custom"), QStringLiteral("calendarCancel")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calendar() == nullptr; }, 3000));
    // Handles what is still posted after the calendar has gone, so a late change of the preset
    // would show up in the checks below.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(screen.provider().preset(), QStringLiteral("month")) << "dismissed: as it was";
    EXPECT_TRUE(find("preset_month")->isChecked());
    EXPECT_FALSE(find("preset_custom")->isChecked());
    ASSERT_TRUE(find<QWidget>("purchasesFilterPanel")->isVisible())
        << "the custom period opened the filters, which stay open";
    EXPECT_EQ(find("purchasesCustomRange"), nullptr) << "the days show for a custom period only";

    RangeCalendar *shown = openCalendar("preset_custom");
    // Tapping the same day twice sets both the start and the end, which gives a range of one day.
    // The day is looked up again for the second tap, so the loop does not depend on the first
    // widget surviving.
    for (int tap = 0; tap < 2; ++tap)
        QTest::mouseClick(shown->findChild<QWidget *>(QStringLiteral("calendarDay1")),
                          Qt::LeftButton);
    QTest::mouseClick(control(shown, QStringLiteral("calendarConfirm")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().preset() == u"custom"; }, 3000));
    // The provider keeps the days as ISO dates, while the label further down shows them in
    // readable form with the day repeated at both ends.
    EXPECT_EQ(screen.provider().customFrom(), QStringLiteral("2025-01-01"));
    EXPECT_EQ(screen.provider().customTo(), QStringLiteral("2025-01-01"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find("purchasesCustomRange")->text() == u"1 Jan 2025 – 1 Jan 2025"; }, 3000));
    EXPECT_TRUE(find("preset_custom")->isChecked());
    savePictures(QStringLiteral("purchases-custom-range"));
}

TEST_F(PurchasesScreenTest, TheBulkPayBarCountsTheChoiceAndKeepsItWhenThePaymentIsRefused)
{
    PurchasesScreen &screen = openList();
    EXPECT_FALSE(find<QWidget>("purchasesBulkPayBar")->isVisible());
    click("purchasesSelect");
    ASSERT_TRUE(screen.provider().selecting());
    EXPECT_FALSE(find<QWidget>("purchasesSelect")->isVisible()) << "hidden while choosing";
    EXPECT_EQ(text("purchasesBulkPayCount"), QStringLiteral("0 selected"));
    EXPECT_EQ(find("purchasesPaySelected")->text(), QStringLiteral("Mark paid"));
    EXPECT_FALSE(find("purchasesPaySelected")->isEnabled()) << "nothing chosen yet";
    EXPECT_EQ(find("purchasesSelectAll")->text(), QStringLiteral("Select all"));

    // Takes the two purchases with something owed and passes over the paid one: 600 + 250.5 =
    // 850.5. The same button then offers to clear the choice.
    click("purchasesSelectAll");
    EXPECT_EQ(text("purchasesBulkPayCount"), QStringLiteral("2 selected"));
    EXPECT_EQ(text("purchasesBulkPayTotal"), QStringLiteral("₹850.5"));
    EXPECT_EQ(find("purchasesSelectAll")->text(), QStringLiteral("Clear"));
    // Reads the row's description for screen readers from the model, as the rows are painted by
    // the view and have no checkbox widget to ask.
    const auto boxLabel = [&](int row) {
        return screen.list()->model()->index(row, 0).data(Qt::AccessibleDescriptionRole);
    };
    EXPECT_EQ(boxLabel(0), QStringLiteral("Deselect purchase"));
    EXPECT_EQ(boxLabel(2), QStringLiteral("Select purchase"));
    clickRow(screen, 2);
    EXPECT_EQ(screen.provider().selection().size(), 2) << "paid in full: cannot be chosen";

    // One row on a wide window; the count and the cross over the two buttons on a phone.
    const auto top = [&](const char *name) {
        QWidget *widget = find<QWidget>(name);
        return widget->mapTo(root.get(), QPoint(0, widget->height() / 2)).y();
    };
    EXPECT_EQ(top("purchasesSelectAll"), top("purchasesPaySelected"));
    EXPECT_NEAR(top("purchasesCancelSelect"), top("purchasesPaySelected"), 2);
    resizeAndSettle(400, 800);
    EXPECT_EQ(top("purchasesSelectAll"), top("purchasesPaySelected"));
    EXPECT_LT(top("purchasesCancelSelect"), top("purchasesPaySelected"));
    EXPECT_LT(top("purchasesBulkPayCount"), top("purchasesPaySelected"));

    // The refusal carries an empty object, so the message in the toast has to come from the
    // application and not from the answer.
    backend.on("POST", "/stock-purchases/payments/bulk", FakeResponse::json("{}", 409));
    click("purchasesPaySelected");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("bulkPayConfirm") != nullptr; }, 3000));
    click("payMethod_CASH");
    click("bulkPayConfirm");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toastShown(QStringLiteral("Could not pay the selected purchases")); }, 5000));
    EXPECT_TRUE(screen.provider().selecting()) << "the choice stays for another try";
    // Both purchases stay chosen and the button is usable again, so paying can be tried once more
    // without choosing anew.
    EXPECT_EQ(screen.provider().selection().size(), 2);
    EXPECT_TRUE(find("purchasesPaySelected")->isEnabled());
}

TEST_F(PurchasesScreenTest, StatusFiltersSitInAPanelOnWideWindowsAndInASheetOnPhones)
{
    PurchasesScreen &screen = openList();
    // Several buttons may share a name, in the panel and in the sheet, and hidden ones stay in the
    // tree. Only a visible one counts, and null means that none can be seen.
    const auto shown = [&](const char *name) -> QAbstractButton * {
        for (QAbstractButton *each :
             root->findChildren<QAbstractButton *>(QString::fromLatin1(name))) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    };
    // Looks at the latest list request to prove that the filter reached the backend, not just the
    // provider. It needs at least one recorded request, which openList has brought about.
    const auto lastStatusSent = [&] {
        const auto sent = backend.requestsTo("GET", QStringLiteral("/stock-purchases"));
        return sent.last().query.queryItemValue(QStringLiteral("paymentStatus"));
    };
    EXPECT_FALSE(find<QWidget>("purchasesFilterPanel")->isVisible());
    EXPECT_EQ(shown("purchasesFilterButton"), nullptr);
    EXPECT_EQ(shown("purchasesClearFilters"), nullptr) << "nothing narrows the list yet";
    click("purchasesFiltersToggle");
    ASSERT_TRUE(find<QWidget>("purchasesFilterPanel")->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("status_UNPAID"); }, 3000));
    QTest::mouseClick(shown("status_UNPAID"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastStatusSent() == u"UNPAID"; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("purchasesClearFilters"); }, 3000));
    // Clearing does two things at once: the status goes back to ALL and the panel closes, so the
    // toggle is awaited before the panel is checked.
    QTest::mouseClick(shown("purchasesClearFilters"), Qt::LeftButton);
    EXPECT_EQ(screen.provider().statusFilter(), QStringLiteral("ALL"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("purchasesFiltersToggle"); }, 3000));
    EXPECT_FALSE(find<QWidget>("purchasesFilterPanel")->isVisible()) << "closed by the reset";

    resizeAndSettle(400, 800);
    EXPECT_EQ(shown("purchasesFiltersToggle"), nullptr);
    // The lookup gives the general button type; the cast is needed for isMarked. A missing button
    // stays null through the cast and is caught by the assertion.
    auto *button = static_cast<PurchasesFilterButton *>(shown("purchasesFilterButton"));
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isMarked());
    QTest::mouseClick(button, Qt::LeftButton);
    // The chips are drawn anew with every change of the list, and show after the next turn of
    // the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown("status_PAID"); }, 3000));
    QTest::mouseClick(shown("status_PAID"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lastStatusSent() == u"PAID"; }, 3000));
    EXPECT_EQ(screen.provider().statusFilter(), QStringLiteral("PAID"));
    EXPECT_TRUE(shown("purchasesFilterReset")) << "the sheet stays open";
    // The chip is looked up twice here because it may be replaced between turns; a pointer kept
    // from before the click could be stale.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shown("status_PAID") && shown("status_PAID")->isChecked(); }, 3000));
    EXPECT_TRUE(button->isMarked());
    // Unlike picking a chip, the reset closes the sheet. It also removes the mark from the button,
    // since no filter is left.
    QTest::mouseClick(shown("purchasesFilterReset"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown("purchasesFilterReset"); }, 3000));
    EXPECT_EQ(screen.provider().statusFilter(), QStringLiteral("ALL"));
    EXPECT_FALSE(button->isMarked());
}

TEST_F(PurchasesScreenTest, PurchasesWaitingInTheOutboxStandInPlaceOfTheEmptyList)
{
    // Replaces the two pages of the fixture with an empty one, so that what is listed later can
    // only come from the outbox.
    backend.on("GET", "/stock-purchases",
               FakeResponse::json(R"({"data":[],"total":0,"page":1,"limit":20,"totalPages":1})"));
    // Nothing reaches the backend: the purchases keep waiting.
    backend.fault("POST", QStringLiteral("/stock-purchases"), fake::Fault::dropped());
    openList();
    QWidget *empty = nullptr;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            empty = find<QWidget>("purchasesEmpty");
            return empty && empty->isVisible();
        },
        3000));
    QStringList emptyTexts;
    for (QLabel *label : empty->findChildren<QLabel *>())
        emptyTexts << label->text();
    EXPECT_EQ(emptyTexts, (QStringList{QStringLiteral("No purchases in this period"),
                                       tr("purchases.emptyDesc")}));

    AppDatabase &database = *context().database;
    const auto queue = [&](const char *syncId, JsonObject payload) {
        await(database.enqueue(clock.now(), QStringLiteral("/stock-purchases"),
                               QStringLiteral("purchase"), QString::fromLatin1(syncId), payload,
                               120, QStringLiteral("s1"), QStringLiteral("u-1")));
    };
    // The first payload has spaces around the vendor and two items; the second has an empty vendor
    // and no items at all. Together they cover the trimming and the fallback texts checked below.
    queue("sync-a", JsonObject{{"vendorName", "  Fresh Farm "},
                               {"items", JsonArray{JsonObject{}, JsonObject{}}}});
    queue("sync-b", JsonObject{{"vendorName", ""}});
    const auto pending = [&] {
        return root->findChild<PendingRecordList *>(QStringLiteral("purchasesPending"));
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return pending()->shownIds().size() == 2; }, 5000));
    EXPECT_FALSE(empty->isVisible());
    EXPECT_EQ(find<QWidget>("purchasesError"), nullptr);
    QStringList counts;
    for (QLabel *label : pending()->findChildren<QLabel *>(QStringLiteral("pendingItemCount")))
        counts << label->text();
    // The purchase queued last is found first: sync-b without items gives 0, then sync-a gives 2.
    EXPECT_EQ(counts, (QStringList{QStringLiteral("0 items"), QStringLiteral("2 items")}));
    const auto texts = [&] {
        QStringList all;
        for (QLabel *label : pending()->findChildren<QLabel *>())
            all << label->text();
        return all;
    };
    EXPECT_TRUE(texts().contains(QStringLiteral("No vendor")));
    // The list is searched for a whole entry, so a name still carrying its spaces would not match.
    EXPECT_TRUE(texts().contains(QStringLiteral("Fresh Farm")));
}

TEST_F(PurchasesScreenTest, Pictures)
{
    PurchasesScreen &screen = openList();
    savePictures(QStringLiteral("purchases"));
    // Starts choosing through the provider with p2 already ticked, which skips the timed press and
    // gives the second picture a fixed state.
    screen.provider().startSelecting(QStringLiteral("p2"));
    savePictures(QStringLiteral("purchases-choosing"));
}

} // namespace
