// Selling through the real till screen: by keyboard alone and by mouse, from the scan to the
// printed receipt and the sale the backend received.
#include "support/applied_sales.h"
#include "support/shown_widgets.h"
#include "support/till_fixture.h"

#include "core/db/app_database.h"
#include "core/printing/print_service.h"
#include "core/printing/printer_prefs.h"
#include "core/widgets/stock_adjust_dialog.h"
#include "features/pos/widgets/payment_modal.h"
#include "features/pos/widgets/product_grid_model.h"
#include "features/pos/widgets/product_grid_view.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Fixture for sales rung up through the real till. The helpers look widgets up anew on each call,
// because the checkout and the cart's lines come and go while a test runs. A test that prints
// calls useLoopbackPrinter() after openTill(), and then reads the receipt as the bytes that
// reached the printer.
class TillSaleTest : public TillTest
{
protected:
    // The default receipt printer is a network printer on the loopback address.
    void useLoopbackPrinter() { useAsReceiptPrinter(context(), printer); }

    // Returns null while no checkout is visible, so tests can poll it. A closed checkout stays a
    // hidden child of root until its deletion is handled; without the visibility check the
    // finished sale's modal could be returned in place of the new one.
    PaymentModal *checkout()
    {
        for (PaymentModal *each : root->findChildren<PaymentModal *>()) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }

    template <typename T>
    T *shown(const QString &name)
    {
        return shownChild<T>(*root, name);
    }

    void click(const QString &name) { clickShown(*root, name); }

    // Finds the cell through the model's row, so the order of the grid does not matter. The ASSERT
    // leaves only this helper: for a product the grid does not list, the test is marked failed but
    // its caller carries on.
    void clickProduct(const char *productId)
    {
        ProductGridView *view = grid().view();
        const int row = grid().model()->rowOf(QString::fromUtf8(productId));
        ASSERT_GE(row, 0);
        // visualRect() answers in viewport coordinates, which is why the click goes to the
        // viewport and not to the view itself.
        const QRect cell = view->visualRect(grid().model()->index(row));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QCoreApplication::processEvents();
    }

    // The receipt job as the printer received it: reset, drawer pulse for cash, raster, cut.
    void expectCashReceiptPrinted()
    {
        // Drawing and sending the raster takes seconds on a loaded two-core machine.
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer.received.size() > 100; }, 30000));
        // More than a hundred bytes only show that the job has begun. The cut is its last part, so
        // the end is read once the connection has closed.
        ASSERT_TRUE(QTest::qWaitFor([&] { return printer.closed > 0; }, 30000));
        const QByteArray &job = printer.received;
        EXPECT_TRUE(job.startsWith(QByteArray("\x1B\x40", 2)));
        // The length is passed because the sequence ends in a zero byte: built from the bare
        // literal, the array would stop before it and the check would match a shorter sequence.
        // The cut below needs its length for the same reason.
        EXPECT_TRUE(job.contains(QByteArray("\x1B\x70\x00", 3))) << "cash opens the drawer";
        EXPECT_TRUE(job.contains(QByteArray("\x1D\x76\x30", 3))) << "the receipt is a raster";
        EXPECT_TRUE(job.endsWith(QByteArray("\x1D\x56\x42\x00", 4))) << "and is cut";
    }

    LoopbackPrinter printer;
};

TEST_F(TillSaleTest, SellsByKeyboardAloneFromScanToPrintedReceipt)
{
    PosScreen &screen = openTill();
    useLoopbackPrinter();
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.searchField()->hasFocus(); }, 2000));
    saveShot(QStringLiteral("empty-desktop-en"));

    scan(QStringLiteral("8901234567890"));
    ASSERT_EQ(quantityOf("p1"), 1);
    EXPECT_TRUE(screen.searchField()->text().isEmpty()) << "the burst typed into the field";
    EXPECT_EQ(screen.flashProductId(), QStringLiteral("p1"));

    // The star takes the 3 out of the search field and keeps it as the quantity of the next scan,
    // so one scan of p2 adds three.
    type(QStringLiteral("3"));
    type(QStringLiteral("*"));
    ASSERT_EQ(keyboard().pendingQty(), 3);
    EXPECT_TRUE(screen.searchField()->text().isEmpty());
    scan(QStringLiteral("TEA-0001"));
    EXPECT_EQ(quantityOf("p2"), 3);
    EXPECT_FALSE(keyboard().pendingQty()) << "the multiplier is spent";

    // Tab enters the cart on the line added last, p2. The typed 5 is only a draft until Return,
    // which sets the quantity and does not add to it: 3 becomes 5, not 8.
    press(Qt::Key_Tab);
    ASSERT_TRUE(keyboard().inCart());
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p2"));
    type(QStringLiteral("5"));
    EXPECT_EQ(keyboard().draft(), QStringLiteral("5"));
    press(Qt::Key_Return);
    EXPECT_EQ(quantityOf("p2"), 5);
    press(Qt::Key_Plus);
    EXPECT_EQ(quantityOf("p2"), 6);
    press(Qt::Key_Up);
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p1"));
    press(Qt::Key_Plus);
    EXPECT_EQ(quantityOf("p1"), 2);
    saveShot(QStringLiteral("cart-desktop-en"));

    const double total = cart().total();
    EXPECT_EQ(total, 155); // 2 × 40 + 6 × 12.50, no shop tax
    press(Qt::Key_F1);     // the first quick tender: cash
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkout() != nullptr; }, 3000));
    EXPECT_TRUE(screen.isPaymentOpen());
    // Belongs to this checkout, so it is read only before the Return that starts the next sale.
    PaymentModalProvider &payment = checkout()->state();
    EXPECT_EQ(payment.step(), PaymentStep::details);
    // The total stands in the field, selected: the amount handed over is typed over it.
    auto *amount = shown<QLineEdit>(QStringLiteral("paymentAmount"));
    ASSERT_TRUE(amount);
    ASSERT_TRUE(QTest::qWaitFor([&] { return amount->hasFocus(); }, 2000));
    EXPECT_EQ(amount->selectedText(), QStringLiteral("155"));
    type(QStringLiteral("1000"));
    EXPECT_EQ(amount->text(), QStringLiteral("1000"));
    // 1000 − 155 = 845. Had the selected total not been typed over, the field would hold both
    // numbers.
    EXPECT_EQ(payment.change(), 845);
    // Emptied with its button, the field keeps the keys.
    click(QStringLiteral("paymentAmountClear"));
    EXPECT_TRUE(amount->text().isEmpty());
    EXPECT_TRUE(amount->hasFocus());
    type(QStringLiteral("200"));
    EXPECT_EQ(amount->text(), QStringLiteral("200"));
    press(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return payment.step() == PaymentStep::success; }, 5000));
    // Waited for separately from the success step, since the number may come after it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !payment.receiptNumber().isEmpty(); }, 5000));
    // 200 − 155 = 45. The cart is already empty by now, so the receipt printed below cannot be
    // drawn from it.
    EXPECT_EQ(payment.receiptData().change, 45);
    EXPECT_TRUE(cart().isEmpty());

    press(Qt::Key_P, Qt::ControlModifier);
    expectCashReceiptPrinted();

    ASSERT_EQ(outbox.applied().size(), 1);
    EXPECT_EQ(outbox.received().size(), 1) << "received once";
    const std::optional<OutboxData> row = await(context().database->rowById(1));
    ASSERT_TRUE(row);
    const JsonObject sale = row->payload();
    // Compared as bytes, so the order of the keys and the way numbers are written count too: 200.0
    // and 45.0, not 200 and 45.
    EXPECT_EQ(toJsonBytes(sale.value(QStringLiteral("paymentDetails"))),
              QByteArray(R"({"cashReceived":200.0,"change":45.0})"));
    const JsonArray items = sale.value(QStringLiteral("items")).toArray();
    // The items keep the order of the cart: p1 with 2 first, then p2 with 6.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items.at(0).toMap().value(QStringLiteral("quantity")).toDouble(), 2);
    EXPECT_EQ(items.at(1).toMap().value(QStringLiteral("quantity")).toDouble(), 6);

    press(Qt::Key_Return); // the next sale
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isPaymentOpen(); }, 3000));
    screen.focusSearch();
    scan(QStringLiteral("8901234567890"));
    // The sold cart held two of p1, so 1 and not 3 shows that the new sale began empty.
    EXPECT_EQ(quantityOf("p1"), 1) << "the till takes scans again";
    EXPECT_EQ(screen.products().products().size(), 4);
}

TEST_F(TillSaleTest, SellsByMouse)
{
    PosScreen &screen = openTill();
    useLoopbackPrinter();
    clickProduct("p2");
    ASSERT_EQ(quantityOf("p2"), 1);
    clickProduct("p1");
    // Both lines have a plus button and the click may land on either, so the check below adds the
    // two quantities: 1 + 1 + 1 = 3.
    click(QStringLiteral("posLinePlus"));
    EXPECT_EQ(quantityOf("p2") + quantityOf("p1"), 3) << "one of the lines went to 2";
    // Read before paying, because a completed sale empties the cart. It is 65 if p2 went to two
    // and 92.50 if p1 did; the 100 handed over covers both, leaving 35 or 7.50.
    const double total = cart().total();

    click(QStringLiteral("posPay"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkout() != nullptr; }, 3000));
    PaymentModalProvider &payment = checkout()->state();
    click(QStringLiteral("paymentMethod_CASH"));
    auto *amount = shown<QLineEdit>(QStringLiteral("paymentAmount"));
    ASSERT_TRUE(amount);
    amount->selectAll();
    QTest::keyClicks(amount, QStringLiteral("100"));
    click(QStringLiteral("paymentComplete"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return payment.step() == PaymentStep::success; }, 5000));
    EXPECT_EQ(payment.receiptData().change, 100 - total);
    click(QStringLiteral("paymentPrintReceipt"));
    expectCashReceiptPrinted();
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
    EXPECT_EQ(outbox.received().size(), 1);
    // The checkout may still stand on its success step here; what must not be found is an open
    // checkout over a filled cart.
    EXPECT_FALSE(screen.isPaymentOpen() && cart().items().size() > 0);
}

TEST_F(TillSaleTest, ALineOverItsStockOffersTheOwnerTheStockFix)
{
    PosScreen &screen = openTill();
    for (int i = 0; i < 4; ++i)
        clickProduct("p4");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown<QPushButton>(QStringLiteral("posLineFixStock")) != nullptr; }, 5000));
    // The grid lists another product now: the fix still finds the line's in the catalogue.
    screen.products().setSearchQuery(QStringLiteral("tea"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The size is tested first, so at(0) is never reached on an empty list. Once both
            // hold, p4 has left the grid's products and the fix has to find it elsewhere.
            return screen.products().products().size() == 1 &&
                   screen.products().products().at(0).id == u"p2";
        },
        5000));
    click(QStringLiteral("posLineFixStock"));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (const StockAdjustDialog *dialog : root->findChildren<StockAdjustDialog *>()) {
                if (dialog->isVisible())
                    return true;
            }
            return false;
        },
        5000));
    // Walking away from the fix changes nothing on the line.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : root->window(),
                    Qt::Key_Escape);
    // Waits until the dialog is deleted, not just hidden, before the line is read.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return root->findChildren<StockAdjustDialog *>().isEmpty(); }, 5000));
    EXPECT_EQ(cart().items().first().quantity, 4);
}

// Keys that come in one batch all reach the till before the checkout that the first of them closed
// is deleted: the Ctrl+P meant for the next sale must not print the closed sale's receipt again.
TEST_F(TillSaleTest, AClosedCheckoutTakesNoMoreKeys)
{
    PosScreen &screen = openTill();
    useLoopbackPrinter();
    PrintService &service = *context().printService;
    const auto drawn = std::make_shared<QStringList>();
    // The init-capture copies the present renderer before the wrapper takes its place; calling
    // service.renderRaster from inside would make the wrapper call itself. The list is shared, so
    // it lives as long as the service may still write to it.
    service.renderRaster = [drawn, draw = service.renderRaster](const ReceiptData &data,
                                                                const QString &language, int dots) {
        drawn->append(data.receiptNumber);
        return draw(data, language, dots);
    };
    scan(QStringLiteral("8901234567890"));
    press(Qt::Key_F1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return checkout() != nullptr; }, 3000));
    // A QPointer turns null when the modal is deleted, which lets the check below tell a closed
    // checkout from one already gone.
    const QPointer<PaymentModal> sold(checkout());
    press(Qt::Key_Return); // the total handed over
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return sold->state().step() == PaymentStep::success; }, 5000));

    const auto keyTarget = [this] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : root->window();
    };
    // keyClick() delivers the key at once without running the event loop, so the deletion is still
    // pending when Ctrl+P follows. The target is worked out again for each key because closing can
    // move the focus.
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    ASSERT_TRUE(sold && !sold->isVisible()) << "closed, and waiting for its deletion";
    QTest::keyClick(keyTarget(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(drawn->isEmpty()) << "printed again: " << drawn->join(u' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !screen.isPaymentOpen(); }, 3000));
}

} // namespace
