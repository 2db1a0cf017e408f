/*
 * Takes sales through the payment modal as a cashier would, by clicks and keys, and checks the
 * step reached, the sale that was queued and what is left in the cart. A sale goes from method to
 * details, with the customer step in between when one is needed, and on to success. The sale is
 * first queued in the outbox and then sent by the sync engine, so success can come before the
 * backend's receipt number does. Tests add lines first, then open(), and wait wherever the outbox,
 * the backend or a timer is involved. Amounts in the queued JSON are compared as exact bytes.
 */
#include "support/applied_sales.h"
#include "support/payment_fixture.h"

#include "core/i18n/translator.h"
#include "core/platform/preferences.h"
#include "core/platform/url_launcher.h"
#include "core/printing/printer_prefs.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/app_snack_bar.h"
#include "domain/instant.h"

#include <QSignalSpy>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

using fake::FakeResponse;
using fake::Fault;

// Adds nothing to PaymentTest. TEST_F names the suite after the fixture class, so this gives the
// tests below a suite name of their own.
class PaymentModalTest : public PaymentTest
{
};

} // namespace

// Walks one cash sale from the first step to the next sale. The subtraction 100 - 99.99 is not
// exactly 0.01 in binary, so the change has to be rounded before it is shown and stored; the JSON
// check would show the extra digits.
TEST_F(PaymentModalTest, CashSaleRecordsTheChangeToTheCentAndEmptiesTheCart)
{
    addLine("p1", 33.33, 3); // 99.99
    open();
    EXPECT_EQ(state().step(), PaymentStep::method);
    saveShot(QStringLiteral("method-desktop"));
    click(QStringLiteral("paymentMethod_CASH"));
    ASSERT_EQ(state().step(), PaymentStep::details);
    // Cash starts with the exact total in the field, so a customer who pays exactly needs no
    // typing: the button is enabled and the change is 0.
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("paymentAmount"))->text(), QStringLiteral("99.99"));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("paymentComplete"))->isEnabled());
    EXPECT_EQ(text(QStringLiteral("paymentChangeAmount")), QStringLiteral("₹0"));

    // Replaces the suggested 99.99. With 50 the sale cannot be completed by button or by Enter,
    // and the change box is not there at all, so that no negative change is shown.
    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("50"));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("paymentComplete"))->isEnabled());
    EXPECT_EQ(find<QWidget>(QStringLiteral("paymentChangeBox")), nullptr);
    press(Qt::Key_Return);
    EXPECT_EQ(state().step(), PaymentStep::details) << "Enter does nothing below the total";

    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("100"));
    EXPECT_EQ(text(QStringLiteral("paymentChangeAmount")), QStringLiteral("₹0.01"));
    saveShot(QStringLiteral("cash-desktop"));
    press(Qt::Key_Return);
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    // The cart is emptied when the sale is queued; it does not wait for the backend's receipt
    // number, which is awaited next.
    EXPECT_TRUE(cart->isEmpty());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state().receiptNumber() == QStringLiteral("R-1"); }, 5000));
    EXPECT_FALSE(find<QWidget>(QStringLiteral("paymentSavedOffline")));
    EXPECT_EQ(text(QStringLiteral("paymentSummaryChangeAmount")), QStringLiteral("₹0.01"));
    saveShot(QStringLiteral("success-desktop"));

    EXPECT_EQ(outbox.applied().size(), 1);
    const JsonObject sale = queuedSale(1);
    // The count guards against a field slipping into the sale unnoticed. A field added on purpose
    // means changing this number.
    EXPECT_EQ(sale.keys().size(), 7) << "offlineSyncId is the submitter's";
    EXPECT_TRUE(parseIsoInstant(sale.value(QStringLiteral("createdAt")).toString()))
        << "the moment the sale was rung up";
    EXPECT_EQ(sale.value(QStringLiteral("paymentMethod")).toString(), QStringLiteral("CASH"));
    // The bytes are compared, so key order and number format count as well: doubles are written
    // with a decimal part, 100.0 and not 100.
    EXPECT_EQ(toJsonBytes(paymentDetailsOf(sale)),
              QByteArray(R"({"cashReceived":100.0,"change":0.01})"));
    EXPECT_EQ(toJsonBytes(sale.value(QStringLiteral("items"))),
              QByteArray(R"([{"productId":"p1","productName":"Product p1","quantity":3.0,)"
                         R"("unitPrice":33.33,"costPrice":16.665,"taxRate":0.0}])"));
    // Completing a sale also feeds the list of recent products.
    EXPECT_EQ(cart->recentProductIds(), QStringList{QStringLiteral("p1")});

    press(Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000)) << "Enter starts the next sale";
}

// Without cash there is no amount field, no change and no cash summary. The transaction id is
// optional: the sale can be completed at once, and the details then carry an empty txnId. A card
// sale has no field for it but sends the same empty key.
TEST_F(PaymentModalTest, TendersWithoutCashSendTheirTransactionId)
{
    const struct
    {
        const char *method;
        const char *typed;
        QByteArray details;
    } cases[] = {
        {"UPI", "TX-42", R"({"txnId":"TX-42"})"},
        {"UPI", nullptr, R"({"txnId":""})"},
        {"CARD", nullptr, R"({"txnId":""})"},
    };
    // The queue keeps the sales of earlier cases, so the counter picks the newest: sale 1 in the
    // first pass, 2 in the second, 3 in the third.
    qint64 sales = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.method);
        // Each completed sale empties the cart, so every case needs a line of its own.
        addLine("p1", 120);
        // A quick pay method skips the method step and opens the modal at the details.
        open({.quickPayMethod = QString::fromLatin1(c.method)});
        ASSERT_EQ(state().step(), PaymentStep::details);
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("paymentTxnId")) != nullptr,
                  QByteArray(c.method) == "UPI");
        EXPECT_EQ(find<QLineEdit>(QStringLiteral("paymentAmount")), nullptr);
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("paymentComplete"))->isEnabled());
        // A null pointer means that the field is left untouched.
        if (c.typed)
            typeInto(QStringLiteral("paymentTxnId"), QString::fromLatin1(c.typed));
        click(QStringLiteral("paymentComplete"));
        ASSERT_TRUE(waitForStep(PaymentStep::success));
        EXPECT_EQ(find<QWidget>(QStringLiteral("paymentCashSummary")), nullptr);
        EXPECT_EQ(toJsonBytes(paymentDetailsOf(queuedSale(++sales))), c.details);
        click(QStringLiteral("paymentNewSale"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000));
    }
}

// Choosing credit leads to the customer step first. Going back without a customer is allowed, but
// the sale stays blocked for the button and for Enter until one is chosen.
TEST_F(PaymentModalTest, CreditSaleNeedsItsCustomerAndMayCarryAPartPaid)
{
    addLine("p1", 120);
    open();
    click(QStringLiteral("paymentMethod_CREDIT"));
    ASSERT_EQ(state().step(), PaymentStep::customer);
    // The customers come from the backend, and the list has to be there before a row can be
    // clicked further down.
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().customers().size() == 2; }, 5000));
    QCoreApplication::processEvents();
    saveShot(QStringLiteral("customer-desktop"));

    press(Qt::Key_Escape);
    ASSERT_EQ(state().step(), PaymentStep::details) << "back to the details without a customer";
    EXPECT_EQ(find<QLabel>(QStringLiteral("paymentCreditCustomerName"))->text(),
              QStringLiteral("Customer"));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("paymentComplete"))->isEnabled())
        << "nobody would owe the rest";
    press(Qt::Key_Return);
    EXPECT_EQ(state().step(), PaymentStep::details);

    click(QStringLiteral("paymentChangeCustomer"));
    ASSERT_EQ(state().step(), PaymentStep::customer);
    click(QStringLiteral("paymentCustomerRow"));
    ASSERT_EQ(state().step(), PaymentStep::details);
    EXPECT_EQ(find<QLabel>(QStringLiteral("paymentCreditCustomerName"))->text(),
              QStringLiteral("Rahim Uddin"));
    // Unlike a cash sale, credit does not start with the total in the field, because usually only
    // a part is paid, or nothing.
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("paymentAmount"))->text().isEmpty());
    // More than the total is accepted on credit as well: 150 - 120 gives 30 in change.
    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("150"));
    saveShot(QStringLiteral("credit-desktop"));
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    const JsonObject sale = queuedSale(1);
    EXPECT_EQ(sale.value(QStringLiteral("paymentMethod")).toString(), QStringLiteral("CREDIT"));
    EXPECT_EQ(sale.value(QStringLiteral("customerId")).toString(), QStringLiteral("c1"));
    EXPECT_EQ(toJsonBytes(paymentDetailsOf(sale)),
              QByteArray(R"({"cashReceived":150.0,"change":30.0})"));
}

// Two filters work together. The customers already loaded are filtered at each keystroke, with no
// wait in the loop below, while the request to the backend waits until the typing stops.
TEST_F(PaymentModalTest, CustomerSearchFiltersAtOnceAndAsksTheBackendForTheLastText)
{
    addLine("p1", 10);
    open({.onCustomer = true});
    // The modal starts on the customer step, yet cash is already set as the method.
    EXPECT_EQ(state().method(), QStringLiteral("CASH"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find<QWidget>(QStringLiteral("paymentCustomerRow")); }, 5000));
    // Reads the backend's list anew at each call; a stored copy would not see the later requests.
    const auto searches = [&] { return backend.requestsTo("GET", "/customers"); };
    ASSERT_EQ(searches().size(), 1);
    EXPECT_EQ(searches().first().rawQuery, "limit=40");
    // There are two customers but a single due label: one without debt gets none.
    ASSERT_EQ(modal->findChildren<QLabel *>(QStringLiteral("paymentCustomerDue")).size(), 1);
    EXPECT_EQ(modal->findChild<QLabel *>(QStringLiteral("paymentCustomerDue"))->text(),
              QStringLiteral("₹250.5"));

    const struct
    {
        const char *typed;
        // The filter ignores case, as RAH shows, and looks at more than the name: 1100 finds a
        // customer although no name contains digits.
        QStringList shown;
    } filters[] = {
        {"k", {QStringLiteral("Karim Mia")}},
        {"RAH", {QStringLiteral("Rahim Uddin")}},
        {"1100", {QStringLiteral("Rahim Uddin")}},
        {"zz", {}},
    };
    for (const auto &f : filters) {
        SCOPED_TRACE(f.typed);
        // The cases follow each other without a pause, so the four texts form one burst for the
        // search delay, and only zz may reach the backend.
        typeInto(QStringLiteral("paymentCustomerSearch"), QString::fromLatin1(f.typed));
        QStringList shown;
        for (const Customer &customer : state().filteredCustomers())
            shown.append(customer.name);
        EXPECT_EQ(shown, f.shown);
        EXPECT_EQ(find<QWidget>(QStringLiteral("paymentCustomersEmpty")) != nullptr,
                  f.shown.isEmpty());
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return searches().size() >= 2; }, 3000));
    // Another search would be due within the delay, and sent before a later request.
    waitOutTimersOf(PaymentModalProvider::kCustomerSearchDelay);
    sendMarkerRequest(*context().api);
    ASSERT_EQ(searches().size(), 2) << "only the last text of a burst is searched";
    EXPECT_EQ(searches().last().rawQuery, "search=zz&limit=40");
}

// First the backend refuses the new customer, then the same form is sent again and accepted. The
// customer that is created becomes the one on the sale, without being picked from the list.
TEST_F(PaymentModalTest, ACreatedCustomerBecomesTheSalesCustomer)
{
    addLine("p1", 10);
    open({.onCustomer = true});
    click(QStringLiteral("paymentAddCustomer"));
    // The pointer is used again after the refusal, so the form has to stay in place and must not
    // be rebuilt when the error is shown.
    auto *save = find<QPushButton>(QStringLiteral("paymentNewCustomerSave"));
    ASSERT_TRUE(save);
    // With nothing filled in there is nothing to save.
    EXPECT_FALSE(save->isEnabled());

    backend.on("POST", QStringLiteral("/customers"),
               FakeResponse::json(R"({"error":"Phone already used"})", 409));
    typeInto(QStringLiteral("paymentNewCustomerName"), QStringLiteral("Nadia"));
    typeInto(QStringLiteral("paymentNewCustomerPhone"), QStringLiteral("01811000002"));
    saveShot(QStringLiteral("new-customer-desktop"));
    click(QStringLiteral("paymentNewCustomerSave"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !state().error().isEmpty(); }, 5000));
    EXPECT_EQ(text(QStringLiteral("paymentError")), QStringLiteral("Phone already used"));
    // A refusal keeps the user on the form, with the backend's own message and the button enabled
    // for another try.
    EXPECT_EQ(state().step(), PaymentStep::customer);
    EXPECT_TRUE(save->isEnabled());

    // Registered again for the same route, so this answer takes the place of the 409.
    backend.on("POST", QStringLiteral("/customers"),
               FakeResponse::json(R"({"id":"c9","storeId":"s1","name":"Nadia","phone":"01811000002",
                   "createdAt":"2025-01-01T00:00:00Z","updatedAt":"2025-01-01T00:00:00Z"})",
                                  201));
    click(QStringLiteral("paymentNewCustomerSave"));
    ASSERT_TRUE(waitForStep(PaymentStep::details));
    const fake::RecordedRequest created = backend.requestsTo("POST", "/customers").last();
    // Only name and phone are sent; the id and the times come back from the backend.
    EXPECT_EQ(created.body, QByteArray(R"({"name":"Nadia","phone":"01811000002"})"));
    EXPECT_EQ(state().selectedCustomer()->id, QStringLiteral("c9"));
    // The new customer is put at the front of the loaded list, so it shows without another search.
    EXPECT_EQ(state().customers().first().id, QStringLiteral("c9"));
    EXPECT_TRUE(find<QLineEdit>(QStringLiteral("paymentAmount"))->text().isEmpty());
    EXPECT_EQ(text(QStringLiteral("paymentError")), QStringLiteral("Phone already used"))
        << "the error stays until the next completion";

    // With the customer step in between, the amount field was left empty, so the total has to be
    // typed for this cash sale.
    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("10"));
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    EXPECT_TRUE(state().error().isEmpty());
    EXPECT_EQ(queuedSale(1).value(QStringLiteral("customerId")).toString(), QStringLiteral("c9"));
}

// Losing the connection does not stop a sale: it is queued, gets a number starting with T and is
// shown as saved offline. Once the sync gets through, R-1 takes the place of that number in the
// open modal and the offline note goes away.
TEST_F(PaymentModalTest, OfflineSaleShowsItsTemporaryNumberUntilTheBackendHasIt)
{
    // Has to be set before the sale is completed, or the first attempt to send it could succeed.
    backend.fault("POST", QStringLiteral("/sync"), Fault::dropped());
    addLine("p1", 12.5);
    open({.quickPayMethod = QStringLiteral("CASH")});
    EXPECT_EQ(find<QLineEdit>(QStringLiteral("paymentAmount"))->text(), QStringLiteral("12.5"));
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    const QString temporary = state().receiptNumber();
    EXPECT_TRUE(temporary.startsWith(u'T')) << temporary.toStdString();
    EXPECT_EQ(text(QStringLiteral("paymentReceiptNumber")), temporary);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return find<QWidget>(QStringLiteral("paymentSavedOffline")); }, 5000));
    saveShot(QStringLiteral("offline-desktop"));

    backend.clearFaults();
    // Moves the clock on, so that a retry that waits by the clock is due when the drain starts.
    clock.advance(10s);
    await(context().syncEngine->drain());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return state().receiptNumber() == QStringLiteral("R-1"); }, 5000));
    EXPECT_EQ(text(QStringLiteral("paymentReceiptNumber")), QStringLiteral("R-1"));
    EXPECT_EQ(find<QWidget>(QStringLiteral("paymentSavedOffline")), nullptr);
    // The sale was tried more than once but may be applied only once.
    EXPECT_EQ(outbox.applied().size(), 1);
}

// A sale takes a moment to queue, and during that time the cashier may click again or press other
// keys. None of it may queue a second sale or close the modal before the result is known.
TEST_F(PaymentModalTest, ASaleIsQueuedOnceHoweverOftenItIsCompleted)
{
    addLine("p1", 40);
    open({.quickPayMethod = QStringLiteral("CASH")});
    auto *complete = find<QPushButton>(QStringLiteral("paymentComplete"));
    QTest::mouseClick(complete, Qt::LeftButton);
    // The outbox may finish its write before the click's handler waits for it, and the sale is
    // then done within the click.
    EXPECT_TRUE(state().submitting() || state().step() == PaymentStep::success);
    // From here to the close button, everything is tried that could pay a second time or leave:
    // another click, the exact cash key, Escape and the close button itself.
    QTest::mouseClick(complete, Qt::LeftButton);
    press(Qt::Key_F1);
    press(Qt::Key_Escape);
    modal->findChild<QAbstractButton *>(QStringLiteral("paymentClose"))->click();
    EXPECT_FALSE(closed());
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    // On the success step F1 and Escape have no effect: there is nothing left to pay, and the
    // result must not vanish by accident.
    press(Qt::Key_F1);
    press(Qt::Key_Escape);
    EXPECT_EQ(state().step(), PaymentStep::success);
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
    // A drain run to its end sends whatever else was queued.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !context().syncEngine->isDraining(); }, 5000));
    await(context().syncEngine->drain());
    EXPECT_EQ(outbox.received().size(), 1);
}

// F1 pays the exact total in cash, F2 and F3 choose the second and third quick tender, Alt+C opens
// the customer step, and Escape goes back one step, closing the modal from the first.
TEST_F(PaymentModalTest, KeysPayInCashExactlyPickTendersAndStepBack)
{
    addLine("p1", 75);
    open();
    press(Qt::Key_F2);
    EXPECT_EQ(state().method(), QStringLiteral("UPI")) << "the second quick tender";
    EXPECT_EQ(state().step(), PaymentStep::details);
    press(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(state().step(), PaymentStep::customer);
    // On the customer step the payment keys are ignored; otherwise a key pressed while looking for
    // a customer would complete the sale.
    press(Qt::Key_F1);
    press(Qt::Key_F3);
    EXPECT_EQ(state().step(), PaymentStep::customer) << "no payment from the customer step";
    EXPECT_EQ(state().method(), QStringLiteral("UPI"));
    // Two steps back: from the customer to the details, then to the methods.
    press(Qt::Key_Escape);
    press(Qt::Key_Escape);
    EXPECT_EQ(state().step(), PaymentStep::method);

    press(Qt::Key_F3);
    EXPECT_EQ(state().method(), QStringLiteral("CARD"));
    press(Qt::Key_Escape);
    click(QStringLiteral("paymentMethod_CASH"));
    // Leaves 500 behind in the cash field and then moves on to UPI. F1 must still record cash with
    // exactly 75.0 and no change, whatever was typed or chosen before.
    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("500"));
    click(QStringLiteral("paymentBack"));
    click(QStringLiteral("paymentMethod_UPI"));
    press(Qt::Key_F1);
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    EXPECT_EQ(queuedSale(1).value(QStringLiteral("paymentMethod")).toString(),
              QStringLiteral("CASH"));
    EXPECT_EQ(toJsonBytes(paymentDetailsOf(queuedSale(1))),
              QByteArray(R"({"cashReceived":75.0,"change":0.0})"));

    click(QStringLiteral("paymentNewSale"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000));
    addLine("p2", 5);
    open();
    press(Qt::Key_Escape);
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000)) << "Escape on the first step";
}

// The tenders and the customer picker are worked from the keys: the chosen tender's button has the
// focus, Down moves along them and Enter, also the pay key's Ctrl+Enter, takes one; Down and Enter
// pick a customer from the list, and Enter in the search picks the one customer left.
TEST_F(PaymentModalTest, TendersAndCustomersArePickedFromTheKeys)
{
    addLine("p1", 75);
    open();
    // Focus may move only after pending events have run, so it is waited for. focusWidget() is
    // null while nothing has the focus, hence the check before the name is read.
    const auto focused = [&](const QString &name) {
        return QTest::qWaitFor(
            [&] {
                return QApplication::focusWidget() &&
                       QApplication::focusWidget()->objectName() == name;
            },
            2000);
    };
    ASSERT_TRUE(focused(QStringLiteral("paymentMethod_CASH")));
    press(Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(state().step(), PaymentStep::details);
    EXPECT_EQ(state().method(), QStringLiteral("CASH"));
    press(Qt::Key_Escape);
    ASSERT_EQ(state().step(), PaymentStep::method);
    ASSERT_TRUE(focused(QStringLiteral("paymentMethod_CASH")));
    // Taken from the state and not written out, so the test does not depend on which tender comes
    // second.
    const QString second = state().methods().at(1);
    press(Qt::Key_Down);
    ASSERT_TRUE(focused(QStringLiteral("paymentMethod_") + second));
    press(Qt::Key_Return);
    EXPECT_EQ(state().method(), second);

    press(Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(state().step(), PaymentStep::customer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return state().customers().size() == 2; }, 5000));
    ASSERT_TRUE(focused(QStringLiteral("paymentCustomerSearch")));
    // The first Down leaves the search for the first row, the second goes on to the second row.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    ASSERT_TRUE(focused(QStringLiteral("paymentCustomerRow")));
    press(Qt::Key_Return);
    ASSERT_EQ(state().step(), PaymentStep::details);
    ASSERT_TRUE(state().selectedCustomer());
    // The rows share one object name, so the focus check above cannot tell which row it is; the id
    // does.
    EXPECT_EQ(state().selectedCustomer()->id, state().customers().at(1).id) << "the second row";

    press(Qt::Key_C, Qt::AltModifier);
    typeInto(QStringLiteral("paymentCustomerSearch"), QStringLiteral("RAH"));
    // Enter in the search field picks a customer only if the choice is clear, so the filter must
    // leave a single one first.
    ASSERT_EQ(state().filteredCustomers().size(), 1);
    press(Qt::Key_Return);
    ASSERT_EQ(state().step(), PaymentStep::details);
    EXPECT_EQ(state().selectedCustomer()->name, QStringLiteral("Rahim Uddin"));
}

// Completing a sale with several carts open closes that cart, and the one before it becomes
// active, as when the cart is closed by hand.
TEST_F(PaymentModalTest, CompletingOneOfThreeCartsMovesToItsNeighbour)
{
    addLine("p1", 10);
    cart->newCart();
    addLine("p2", 20);
    cart->newCart();
    addLine("p3", 30);
    const QStringList before = cart->cartOrder();
    // The last cart created is the active one, so the middle cart has to be chosen before paying.
    cart->switchCart(before.at(1));
    open({.quickPayMethod = QStringLiteral("CARD")});
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    EXPECT_EQ(cart->cartOrder(), (QStringList{before.at(0), before.at(2)}));
    EXPECT_EQ(cart->activeCartId(), before.at(0));
    // The completed cart is gone and the active one holds goods for 10, so the 20 has to come from
    // the sale and not from the cart.
    EXPECT_EQ(text(QStringLiteral("paymentSuccessTotal")), QStringLiteral("₹20"));
}

// Runs a full sale in each of the four combinations of language and width, with a picture of every
// step. The checks cover the direction of the layout, the panel's fit in the window and the steps
// that show the breakdown.
TEST_F(PaymentModalTest, EveryStepFitsDesktopAndPhoneInEnglishAndArabic)
{
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        for (const int width : {kDesktopWidth, kPhoneWidth}) {
            const QString tag =
                QString::fromLatin1(language) +
                (width == kDesktopWidth ? QStringLiteral("-desktop") : QStringLiteral("-phone"));
            SCOPED_TRACE(tag.toStdString());
            resizeWindow(width);
            // The sale at the end of each pass empties the cart, so goods and discount are set
            // again: 2 x 60 - 20 = 100.
            addLine("p1", 60, 2);
            // Has to follow the line: a discount is limited to the subtotal when it is set, so on
            // an empty cart it would be stored as 0.
            cart->setDiscount(20);
            open();
            EXPECT_EQ(modal->layoutDirection(),
                      QByteArray(language) == "ar" ? Qt::RightToLeft : Qt::LeftToRight);
            const QRect panel = modal->panel()->geometry();
            EXPECT_TRUE(root->rect().contains(panel)) << "the dialog fits the window";
            EXPECT_LE(panel.width(), PaymentModal::kWidth);
            // The breakdown belongs to the method step; once a tender is chosen, it has to be
            // gone.
            EXPECT_TRUE(find<QLabel>(QStringLiteral("paymentBreakdown")));
            saveShot(QStringLiteral("method-") + tag);

            click(QStringLiteral("paymentMethod_CASH"));
            EXPECT_FALSE(find<QLabel>(QStringLiteral("paymentBreakdown")));
            typeInto(QStringLiteral("paymentAmount"), QStringLiteral("200"));
            saveShot(QStringLiteral("cash-") + tag);
            click(QStringLiteral("paymentBack"));
            click(QStringLiteral("paymentMethod_UPI"));
            saveShot(QStringLiteral("wallet-") + tag);
            press(Qt::Key_C, Qt::AltModifier);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return find<QWidget>(QStringLiteral("paymentCustomerRow")); }, 5000));
            saveShot(QStringLiteral("customer-") + tag);
            click(QStringLiteral("paymentAddCustomer"));
            saveShot(QStringLiteral("new-customer-") + tag);
            click(QStringLiteral("paymentNewCustomerCancel"));
            click(QStringLiteral("paymentCustomerRow"));
            saveShot(QStringLiteral("wallet-customer-") + tag);
            // UPI is the chosen tender here, but F1 completes the sale as exact cash, so no
            // further typing is needed.
            press(Qt::Key_F1);
            ASSERT_TRUE(waitForStep(PaymentStep::success));
            // The success step has other contents than the first one, so the fit is checked again.
            EXPECT_TRUE(root->rect().contains(modal->panel()->geometry()));
            saveShot(QStringLiteral("success-") + tag);
            click(QStringLiteral("paymentNewSale"));
            ASSERT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000));
        }
    }
    // Puts English back after the last pass, which ran in Arabic.
    context().translator->setLanguage(QStringLiteral("en"));
}

// No printer profile is saved, so the button for printing gives way to the one for setting a
// printer up. Ctrl+P works all the same and goes to the system's print dialog.
TEST_F(PaymentModalTest, WithoutAReceiptPrinterTheSuccessStepOffersItsSetUp)
{
    addLine("p1", 30);
    open({.quickPayMethod = QStringLiteral("CASH")});
    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("50"));
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("paymentPrintReceipt")), nullptr);
    ASSERT_TRUE(find<QPushButton>(QStringLiteral("paymentSetupPrinter")));

    press(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemPrinting->jobs.size() == 1; }, 5000))
        << "the key still prints, through the print dialog";
    EXPECT_EQ(systemPrinting->jobs.first().name, state().receiptNumber());
    // The receipt carries the cash and the change of this sale: 50 - 30 = 20.
    const ReceiptData printed = state().receiptData();
    EXPECT_EQ(printed.shopName, QStringLiteral("Store s1"));
    EXPECT_EQ(printed.cashReceived, 50);
    EXPECT_EQ(printed.change, 20);

    click(QStringLiteral("paymentSetupPrinter"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000));
    // Setting up a printer leaves the checkout, and the route carries returnTo, so the settings
    // know where to go back to.
    EXPECT_TRUE(location().startsWith(QStringLiteral("/settings/printers?returnTo=")))
        << location().toStdString();
}

// A printer that cannot be reached must not cost the customer the receipt. The failure is shown in
// a bar that belongs to the window, not to the modal, and that offers the system dialog.
TEST_F(PaymentModalTest, AFailedReceiptPrinterOffersThePrintDialog)
{
    PrinterProfile counter;
    counter.id = QStringLiteral("counter");
    counter.name = QStringLiteral("Counter");
    counter.address = QStringLiteral("127.0.0.1:1"); // nothing listens there
    // Saved before open(), so the success step finds a printer and offers to print instead of the
    // set-up.
    context().printerPrefs->saveProfile(counter);
    addLine("p1", 30);
    open();
    click(QStringLiteral("paymentMethod_CREDIT"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return find<QWidget>(QStringLiteral("paymentCustomerRow")); }, 5000));
    click(QStringLiteral("paymentCustomerRow"));
    typeInto(QStringLiteral("paymentAmount"), QStringLiteral("10"));
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(waitForStep(PaymentStep::success));
    EXPECT_EQ(find<QPushButton>(QStringLiteral("paymentSetupPrinter")), nullptr);
    const ReceiptData printed = state().receiptData();
    // 10 of 30 is paid and 20 stays owed. The screen shows the cash summary, but the receipt has
    // neither cash received nor change.
    EXPECT_EQ(printed.cashReceived, std::nullopt) << "a part paid on credit is no cash sale";
    EXPECT_EQ(printed.change, std::nullopt);
    EXPECT_TRUE(find<QWidget>(QStringLiteral("paymentCashSummary")));

    // The failure floats at the foot of the window until dismissed, with the system dialog as its
    // action; the action still prints the same receipt once the checkout has closed.
    const QString number = state().receiptData().receiptNumber;
    click(QStringLiteral("paymentPrintReceipt"));
    AppSnackBar *bar = nullptr;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bar = AppSnackBar::shownOver(root.get())); }, 10000));
    EXPECT_EQ(bar->message(),
              context().translator->tr(QStringLiteral("printers.err.connectFailed")));
    EXPECT_EQ(bar->tone(), SnackBarTone::error);
    EXPECT_TRUE(bar->isPersistent());
    // QRect::bottom() is top + height - 1, one less than the true lower edge, hence the + 1.
    EXPECT_EQ(bar->geometry().bottom() + 1, root->height() - AppSnackBar::kMargin);
    saveShot(QStringLiteral("print-failed-desktop"));
    // The dialog is only offered: nothing goes to the system's printing until the action is
    // clicked.
    EXPECT_TRUE(systemPrinting->jobs.isEmpty());
    click(QStringLiteral("paymentNewSale"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return closed(); }, 2000));
    auto *action = bar->findChild<QPushButton *>(QStringLiteral("snackBarAction"));
    ASSERT_NE(action, nullptr);
    // Clicked after the modal has closed, so the action needs its own hold on the receipt and must
    // not reach back into the modal.
    QTest::mouseClick(action, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return systemPrinting->jobs.size() == 1; }, 5000));
    EXPECT_EQ(systemPrinting->jobs.first().name, number);
    // Using the action also dismisses the bar, which would otherwise stay, being persistent.
    EXPECT_EQ(AppSnackBar::shownOver(root.get()), nullptr);
}
