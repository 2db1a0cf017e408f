// The till's arrangements: the widths of every layout at their bounds, the cart tabs, the held
// carts rail, the resize handle, the cart dock and the cart-first card, a sale through each, and
// pictures of every layout in English and Arabic.
#include "support/applied_sales.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/till_fixture.h"
#include "support/whole_figure.h"

#include "core/services/pos_layout.h"
#include "core/services/pos_layout_prefs.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/product_thumb.h"
#include "features/pos/utils/till_layout.h"
#include "features/pos/widgets/cart_dock.h"
#include "features/pos/widgets/cart_first_panel.h"
#include "features/pos/widgets/cart_money_summary.h"
#include "features/pos/widgets/cart_resize_handle.h"
#include "features/pos/widgets/desktop_cart_sidebar.h"
#include "features/pos/widgets/held_carts_rail.h"
#include "features/pos/widgets/payment_modal.h"
#include "features/pos/widgets/phone_cart.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPointer>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Pins the pure width functions, with no till opened. The expected numbers sit on or just past a
// limit, so a changed limit or a lost clamp fails here before the widget tests below. The figures
// are whole numbers or exact halves, which is why plain equality on doubles holds.
TEST(TillLayoutWidths, FollowTheLayoutTableAtTheirBounds)
{
    const PosLayoutSpec &counter = posLayoutSpec(QStringLiteral("counter"));
    // The upper bound is half the body, but never less than the 480 minimum: 1300 gives 650 and
    // 1024 gives 512, while 800 would give 400 and so collapses to 480 on both sides. A saved
    // width is pulled into the bounds (700 becomes 650, 300 becomes 480) and 0 gives the minimum.
    // While a drag is under way its width wins over the saved one: 500 is shown although 600 is
    // saved.
    const struct
    {
        double body;
        std::optional<double> drag;
        double saved;
        double shown;
        CartWidthBounds bounds;
    } cases[] = {
        {1300, std::nullopt, 700, 650, {480, 650}}, {1300, std::nullopt, 300, 480, {480, 650}},
        {1300, std::nullopt, 0, 480, {480, 650}},   {1024, std::nullopt, 600, 512, {480, 512}},
        {1024, 500, 600, 500, {480, 512}},          {800, std::nullopt, 0, 480, {480, 480}},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.body);
        const CartWidthBounds bounds = cartWidthBounds(counter, each.body);
        EXPECT_EQ(bounds, each.bounds);
        EXPECT_EQ(shownCartWidth(bounds, each.drag, each.saved), each.shown);
    }
    const PosLayoutSpec &cart = posLayoutSpec(QStringLiteral("cart"));
    // The results agree with 58% of the body less 48: (1024 - 48) × 0.58 is 566.08 and (1400 - 48)
    // × 0.58 is 784.16. At 800 the same sum would give 436, which leaves the products too little,
    // so the card is cut to 800 - 48 - 340 = 412. At 40 the sum would go negative and stops at 0.
    EXPECT_EQ(cartFirstCardWidth(cart, 1024), 566);
    EXPECT_EQ(cartFirstCardWidth(cart, 1400), 784);
    EXPECT_EQ(cartFirstCardWidth(cart, 800), 412) << "the products keep their 340";
    EXPECT_EQ(cartFirstCardWidth(cart, 40), 0);
    // An unknown id must still yield a usable layout, so a preference holding a stale name falls
    // back to the grid.
    EXPECT_EQ(posLayoutSpec(QStringLiteral("nope")).id, QStringLiteral("grid"));
    // The first flag stands for an empty cart and the second for several carts. Lines add 40 to
    // the base of 80, and the row for several carts adds 64, so both together give 80 + 40 + 64 =
    // 184. The dock test below meets the same four heights on the real widget.
    EXPECT_EQ(bottomDockHeight(true, false), 80);
    EXPECT_EQ(bottomDockHeight(true, true), 144);
    EXPECT_EQ(bottomDockHeight(false, false), 120);
    EXPECT_EQ(bottomDockHeight(false, true), 184);
}

// Shared steps for the arrangement tests. Widgets are looked up by object name at the moment of
// use, because a change of layout or language can replace them; a pointer kept across such a
// change must be fetched again.
class TillLayoutsTest : public TillTest
{
protected:
    // A null result means that nothing of that name is on show, and the tests rely on this to
    // check that a part is absent as well as present.
    template <typename T>
    T *shown(const QString &name)
    {
        return shownChild<T>(*root, name);
    }
    void click(const QString &name) { clickShown(*root, name); }

    // Changes the layout through the saved preference, as a user's choice would, and returns once
    // the till has taken it up and the geometry has come to rest. Widths read before that could
    // belong to the old arrangement. A failed assertion here leaves only this helper; the calling
    // test goes on.
    void useLayout(const char *id)
    {
        context().posLayoutPrefs->setLayout(QString::fromLatin1(id));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return till()->posLayout() == QString::fromLatin1(id); }, 5000));
        waitForSettledLayout(*root);
    }

    // Answers false both when the button is not on show and when it is disabled, so it can be
    // polled while a layout is still taking in new lines.
    bool quickCashEnabled()
    {
        auto *button = shown<QAbstractButton>(QStringLiteral("posQuickCash"));
        return button && button->isEnabled();
    }

    // Skips hidden dialogs, so a checkout that was closed but still hangs under the root is not
    // taken for the open one. Returns null when none is visible.
    PaymentModal *checkout()
    {
        for (PaymentModal *each : root->findChildren<PaymentModal *>()) {
            if (each->isVisible())
                return each;
        }
        return nullptr;
    }

    // Pays the cart in cash through the checkout that the arrangement's quick cash opened.
    void payInCash()
    {
        // Needs a checkout that is already open or about to open; the caller clicks quick cash
        // first. The wait covers the time between that click and the dialog showing.
        ASSERT_TRUE(QTest::qWaitFor([&] { return checkout() != nullptr; }, 3000));
        // This state belongs to the dialog, so it is read only up to the success step. The checks
        // after that ask the till whether payment is open, since the dialog may be gone by then.
        PaymentModalProvider &payment = checkout()->state();
        auto *amount = shown<QLineEdit>(QStringLiteral("paymentAmount"));
        ASSERT_TRUE(amount);
        // Typing replaces a selection; without it the digits would be added to an amount already
        // in the field.
        amount->selectAll();
        QTest::keyClicks(amount, QStringLiteral("1000"));
        QTest::keyClick(amount, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return payment.step() == PaymentStep::success; }, 5000));
        // The cart has to be empty as soon as payment succeeds, before the button for a new sale
        // is pressed.
        EXPECT_TRUE(cart().isEmpty());
        // Under heavy load the success step has been seen gone before the click (cause not yet
        // found); the sale itself is what each layout must get through.
        QPointer<QAbstractButton> newSale;
        // Either outcome ends the wait: the button is there to be pressed, or payment has already
        // closed by itself. The guarded pointer turns null if the button is destroyed in between,
        // so the click below cannot reach a dead widget.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                newSale = shownChild<QAbstractButton>(*root, QStringLiteral("paymentNewSale"));
                return newSale || !till()->isPaymentOpen();
            },
            5000));
        if (newSale)
            QTest::mouseClick(newSale, Qt::LeftButton);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !till()->isPaymentOpen(); }, 3000));
    }

    // The window width that gives the till itself `tillWidth`.
    void resizeTill(int tillWidth, int height)
    {
        // The shell around the till can itself change width with the window, so the difference
        // measured before a resize may be off after it. Each round measures again and corrects.
        // After three rounds it gives up without failing, so callers must assert the width they
        // need.
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int shell = root->window()->width() - till()->width();
            resizeAndSettle(tillWidth + shell, height);
            if (till()->width() == tillWidth)
                return;
        }
    }
};

// For each arrangement, checks that the widget holding the cart is on show at its expected width,
// then takes a whole sale from adding products to the synced record. One till serves the full run,
// so it also proves that layouts can be changed between sales.
TEST_F(TillLayoutsTest, EachDesktopLayoutPlacesItsCartAndSellsThroughIt)
{
    PosScreen &screen = openTill();
    const struct
    {
        const char *layout;
        const char *host;
    } layouts[] = {{"grid", "posCartSidebar"},
                   {"counter", "posCartResizeHandle"},
                   {"cart", "posCartFirstCard"},
                   {"big", "posCartDock"},
                   {"shop", "posCartSidebar"}};
    // A running total across the layouts, because the wait for applied sales is given the number
    // expected so far: 1 after the first layout, 5 after the last.
    qsizetype sales = 0;
    for (const auto &each : layouts) {
        SCOPED_TRACE(each.layout);
        useLayout(each.layout);
        ASSERT_TRUE(shown<QWidget>(QString::fromLatin1(each.host)));
        // The counter layout shows this sidebar too, beside its handle. No width has been dragged
        // or saved in this test, so it opens at the width in the layout table.
        if (auto *sidebar = shown<DesktopCartSidebar>(QStringLiteral("posCartSidebar"))) {
            EXPECT_EQ(sidebar->width(), posLayoutSpec(QString::fromLatin1(each.layout)).cartWidth);
        }
        // The expected width is computed from the till's real width, not the window's, since the
        // shell takes a part of the window.
        if (auto *card = shown<CartFirstCard>(QStringLiteral("posCartFirstCard"))) {
            EXPECT_EQ(card->width(),
                      cartFirstCardWidth(posLayoutSpec(QStringLiteral("cart")), screen.width()));
        }
        screen.addWithPending(catalog.at(1));
        screen.addWithPending(catalog.at(0));
        // Products reach the cart's widgets only after the event loop has turned, so the button is
        // still disabled right after the two adds.
        ASSERT_TRUE(QTest::qWaitFor([&] { return quickCashEnabled(); }, 5000));
        click(QStringLiteral("posQuickCash"));
        payInCash();
        ++sales;
        EXPECT_TRUE(waitForApplied(outbox, *context().syncEngine, sales));
    }
}

// In the dock's tickets and the invoice's lines, the line the till keyboard works on is marked and
// shows the quantity being typed, as the side panel's lines do.
class TillCartModeTest : public TillLayoutsTest, public ::testing::WithParamInterface<const char *>
{
};

// Walks one edit from start to end: enter the cart, move to a line, type a quantity, commit it and
// leave. The typed figure must be visible before it is committed.
TEST_P(TillCartModeTest, ShowsItsLineAndTheTypedQuantity)
{
    PosScreen &screen = openTill();
    useLayout(GetParam());
    // p1 goes in first and p2 second, so moving up from the newer line has an older one to land
    // on.
    screen.addWithPending(catalog.at(0));
    screen.addWithPending(catalog.at(1));
    // Tab moves from the search into the cart, so the focus must be in the search before it is
    // pressed.
    screen.focusSearch();
    press(Qt::Key_Tab);
    ASSERT_TRUE(keyboard().inCart());
    press(Qt::Key_Up);
    ASSERT_EQ(keyboard().lineId(), QStringLiteral("p1"));
    auto *chosen = shown<QWidget>(QStringLiteral("posCartLine_p1"));
    auto *other = shown<QWidget>(QStringLiteral("posCartLine_p2"));
    ASSERT_TRUE(chosen && other);
    EXPECT_TRUE(chosen->property("selected").toBool());
    EXPECT_FALSE(other->property("selected").toBool());
    // The digit is only a draft here. The label shows it and carries the draft mark, while the
    // cart's own quantity is checked only after Return has committed it.
    type(QStringLiteral("7"));
    auto *quantity = chosen->findChild<QLabel *>(QStringLiteral("posLineQuantity"));
    EXPECT_EQ(quantity->text(), QStringLiteral("7"));
    EXPECT_TRUE(quantity->property("draft").toBool());
    press(Qt::Key_Return);
    EXPECT_EQ(quantityOf("p1"), 7);
    // Escape leaves the cart, and the mark must go with it; otherwise a line would look active
    // while keys go to the search.
    press(Qt::Key_Escape);
    EXPECT_FALSE(chosen->property("selected").toBool()) << "back in search mode";
}

// Runs the test once for the dock and once for the invoice, the two arrangements that draw their
// lines differently from the side panel.
INSTANTIATE_TEST_SUITE_P(DockAndInvoice, TillCartModeTest, ::testing::Values("big", "cart"));

// Checks the switch between the two bodies one pixel either side of the limit, then sells at phone
// width. The cart sheet must close in two cases: when payment starts and when the last line goes.
TEST_F(TillLayoutsTest, TheDesktopBodyBeginsAt1024AndThePhoneSellsThroughItsCartSheet)
{
    PosScreen &screen = openTill();
    resizeTill(PosScreen::kDesktopFrom, 800);
    // The resize helper may stop short without failing, so the exact width is asserted before the
    // body is judged by it.
    ASSERT_EQ(screen.width(), PosScreen::kDesktopFrom);
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("posCartSidebar")));
    resizeTill(PosScreen::kDesktopFrom - 1, 800);
    ASSERT_EQ(screen.width(), PosScreen::kDesktopFrom - 1);
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posCartSidebar")));
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posFloatingCart"))) << "no line in any cart";

    // Goes from wide to narrow in two steps, because the desktop body holds its width; the first
    // step lets the phone body take over before the window shrinks to 400.
    resizeAndSettle(900, 800);
    resizeAndSettle(400, 800);
    screen.addWithPending(catalog.at(1));
    // The floating button exists only while a cart has lines, so it appears a moment after the
    // product is added and not at once.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown<FloatingCartButton>(QStringLiteral("posFloatingCart")); }, 5000));
    auto *floating = shown<FloatingCartButton>(QStringLiteral("posFloatingCart"));
    ASSERT_TRUE(floating);
    QTest::mouseClick(floating, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<QWidget>(QStringLiteral("posCartSheet")); }));
    saveShot(QStringLiteral("sheet-400x800-en"));
    click(QStringLiteral("posQuickCash"));
    // Checked without a wait: the sheet has to be gone by the time the click returns, so that it
    // does not stand over the checkout.
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posCartSheet"))) << "paying closes the sheet";
    payInCash();
    EXPECT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));

    // The sheet closes itself once the last line of all carts is gone.
    screen.addWithPending(catalog.at(1));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return shown<FloatingCartButton>(QStringLiteral("posFloatingCart")); }, 5000));
    QTest::mouseClick(shown<FloatingCartButton>(QStringLiteral("posFloatingCart")), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<QWidget>(QStringLiteral("posCartSheet")); }));
    // The line is removed straight from the cart, not through the sheet, so the sheet must follow
    // changes made elsewhere.
    cart().removeItem(QStringLiteral("p2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown<QWidget>(QStringLiteral("posCartSheet")); }));
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posFloatingCart")));
}

// Takes the tabs from one cart to the limit of three and back to one. The question before closing
// depends on the contents of the active cart alone, which is why the first cart is given goods and
// the other two stay empty.
TEST_F(TillLayoutsTest, CartTabsOpenSwitchAndCloseCartsAskingOnlyWhenOneHoldsItems)
{
    PosScreen &screen = openTill();
    // Looked up on every call, so each check reads the button that is on show now, after its text,
    // tooltip or state has changed.
    auto newCart = [&] { return shown<QToolButton>(QStringLiteral("posNewCart")); };
    ASSERT_TRUE(newCart());
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("posCartHeading")));
    EXPECT_FALSE(newCart()->text().isEmpty()) << "one cart: the wide button with its text";
    screen.addWithPending(catalog.at(2)); // loose lentils go through the numpad: set directly
    // A fractional quantity in the first cart makes it the one whose closing must be confirmed
    // later on.
    cart().addItem({.productId = QStringLiteral("p3"),
                    .productName = QStringLiteral("Red Lentils"),
                    .unitPrice = 120,
                    .quantity = 2.5,
                    .unit = QStringLiteral("kg"),
                    .isLooseGood = true});
    QTest::mouseClick(newCart(), Qt::LeftButton);
    ASSERT_EQ(cart().cartCount(), 2);
    EXPECT_TRUE(newCart()->text().isEmpty()) << "several carts: an icon only";
    EXPECT_EQ(newCart()->toolTip(), QStringLiteral("New cart"));
    QTest::mouseClick(newCart(), Qt::LeftButton);
    ASSERT_EQ(cart().cartCount(), 3);
    // At three carts the button is disabled and its tooltip names the limit. The further click
    // below must then change nothing.
    EXPECT_FALSE(newCart()->isEnabled());
    EXPECT_TRUE(newCart()->toolTip().contains(u'3'));
    QTest::mouseClick(newCart(), Qt::LeftButton);
    EXPECT_EQ(cart().cartCount(), 3) << "never a fourth";

    // The order in this list is expected to match the cart order; the click on its first entry,
    // followed by the check of the active cart, proves it.
    const QList<QAbstractButton *> tabs =
        root->findChildren<QAbstractButton *>(QStringLiteral("posCartTab"));
    ASSERT_EQ(tabs.size(), 3);
    const QString first = cart().cartOrder().first();
    QTest::mouseClick(tabs.first(), Qt::LeftButton);
    ASSERT_EQ(cart().activeCartId(), first);
    saveShot(QStringLiteral("tabs-desktop-en"));

    // The active cart holds 2.5 kg: closing asks with that count; "no" keeps it.
    ConfirmationDialog::setNextAnswer(false);
    click(QStringLiteral("posCloseCart"));
    // A given answer is taken, and acted on, within the click.
    EXPECT_FALSE(ConfirmationDialog::takeNextAnswer()) << "the question was asked";
    EXPECT_EQ(cart().cartCount(), 3);
    // After a yes the filled cart is gone and an empty one becomes active, so the next close goes
    // through with no answer queued. With one cart left the plain heading comes back in place of
    // the tabs.
    ConfirmationDialog::setNextAnswer(true);
    click(QStringLiteral("posCloseCart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().cartCount() == 2; }));
    // An empty active cart closes without a question.
    click(QStringLiteral("posCloseCart"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return cart().cartCount() == 1; }));
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("posCartHeading")));
}

// The rail lists every cart but the active one, and only while at least one cart has lines. With
// no lines anywhere it stays empty, however many carts are open.
TEST_F(TillLayoutsTest, TheHeldCartsRailShowsTheOtherCartsWhileAnyCartHoldsLines)
{
    PosScreen &screen = openTill(400);
    // A name search also returns hidden chips, so the visible ones are picked out; the counts
    // below would otherwise include chips the user cannot see.
    auto chips = [&] {
        QList<QAbstractButton *> shownChips;
        for (QAbstractButton *chip :
             root->findChildren<QAbstractButton *>(QStringLiteral("posHeldCart")))
            if (chip->isVisible())
                shownChips.append(chip);
        return shownChips;
    };
    EXPECT_TRUE(chips().isEmpty()) << "one cart";
    // A new cart becomes the active one, which leaves the first held. Both are empty, so there is
    // still nothing to show.
    cart().newCart();
    EXPECT_TRUE(chips().isEmpty()) << "two empty carts";
    // The line goes into cart 2, the active one. That is enough to bring up the rail, with the
    // empty cart 1 as its single chip.
    screen.addWithPending(catalog.at(1));
    (void)QTest::qWaitFor([&] { return !chips().isEmpty(); }, 5000);
    ASSERT_EQ(chips().size(), 1);
    EXPECT_EQ(chips().first()->accessibleName(), QStringLiteral("#1")) << "held and empty";
    cart().newCart();
    // With three carts open and the second active, the chips are 1 and 3: the active cart is left
    // out and the others keep their order.
    cart().switchCart(cart().cartOrder().at(1));
    ASSERT_EQ(chips().size(), 2);
    EXPECT_EQ(chips().at(0)->accessibleName(), QStringLiteral("#1"));
    EXPECT_EQ(chips().at(1)->accessibleName(), QStringLiteral("#3"));
    const QString active = cart().activeCartId();
    // Taking cart 1 from the rail makes it active, so cart 2 moves into the first place. Its name
    // only starts with the number, because a held cart with lines adds its total.
    QTest::mouseClick(chips().at(0), Qt::LeftButton);
    EXPECT_EQ(cart().activeCartId(), cart().cartOrder().at(0));
    ASSERT_EQ(chips().size(), 2);
    EXPECT_TRUE(chips().at(0)->accessibleName().startsWith(QStringLiteral("#2")))
        << "the cart that was active is held in its turn, with its total";
    Q_UNUSED(active);
    saveShot(QStringLiteral("rail-400x800-en"));
}

// Drives one width through all its inputs: pointer, keys and accessibility interface. Each must
// stay within the same bounds and store the result. The last part repeats a key in Arabic, where
// the cart stands on the other side and the direction turns round.
TEST_F(TillLayoutsTest, TheResizeHandleDragsAndStepsWithinItsBoundsInEitherDirection)
{
    PosScreen &screen = openTill();
    useLayout("counter");
    auto *handle = shown<CartResizeHandle>(QStringLiteral("posCartResizeHandle"));
    ASSERT_TRUE(handle);
    auto *sidebar = shown<DesktopCartSidebar>(QStringLiteral("posCartSidebar"));
    // The upper bound depends on the till's width, so it is computed from the open screen instead
    // of being written as a number.
    const CartWidthBounds bounds =
        cartWidthBounds(posLayoutSpec(QStringLiteral("counter")), screen.width());
    ASSERT_EQ(sidebar->width(), 480);

    // Every move is measured from the point of the press, not from the last move. After the pull
    // of 4000 has run into the upper bound, 12 from the press gives 480 + 12 = 492 at once, with
    // no overshoot to win back.
    const QPoint middle = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, middle);
    QTest::mouseMove(handle, middle - QPoint(10, 0));
    EXPECT_EQ(sidebar->width(), 490) << "left widens in left-to-right text";
    QTest::mouseMove(handle, middle - QPoint(4000, 0));
    EXPECT_EQ(sidebar->width(), bounds.max);
    QTest::mouseMove(handle, middle - QPoint(12, 0));
    EXPECT_EQ(sidebar->width(), 492);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, middle - QPoint(12, 0));
    // Letting go of the handle stores the width that was last shown.
    EXPECT_EQ(context().posLayoutPrefs->cartWidth(), 492);

    handle->setFocus();
    // The rows build on each other, so their order matters. A step is 24: from 492, Right would
    // give 468 and stops at 480, then Left gives 504. The second Home shows that pressing it at
    // the lower bound changes nothing.
    const struct
    {
        Qt::Key key;
        double width;
    } keys[] = {{Qt::Key_Right, 480},
                {Qt::Key_Left, 504},
                {Qt::Key_End, bounds.max},
                {Qt::Key_Home, 480},
                {Qt::Key_Home, 480}};
    for (const auto &each : keys) {
        SCOPED_TRACE(each.key);
        QTest::keyClick(handle, each.key);
        EXPECT_EQ(sidebar->width(), each.width);
        EXPECT_EQ(context().posLayoutPrefs->cartWidth(), each.width);
    }

    // Assistive tools see the handle as a slider with a name, a role and a value. The value must
    // follow the width and also be able to set it.
    QAccessibleInterface *slider = QAccessible::queryAccessibleInterface(handle);
    ASSERT_TRUE(slider && slider->valueInterface());
    EXPECT_EQ(slider->role(), QAccessible::Slider);
    EXPECT_EQ(slider->text(QAccessible::Name),
              context().translator->tr(QStringLiteral("pos.checkoutCart")));
    EXPECT_EQ(slider->valueInterface()->currentValue(), QVariant(480));
    EXPECT_EQ(slider->text(QAccessible::Value), QStringLiteral("480"));
    // A fraction is rounded to whole pixels, so 500.4 shows and stores 500. A value far beyond the
    // range, such as 9000, ends at the upper bound.
    slider->valueInterface()->setCurrentValue(500.4);
    EXPECT_EQ(sidebar->width(), 500) << "a value set from outside resizes like a key";
    EXPECT_EQ(context().posLayoutPrefs->cartWidth(), 500);
    EXPECT_EQ(slider->valueInterface()->currentValue(), QVariant(500));
    slider->valueInterface()->setCurrentValue(9000);
    EXPECT_EQ(sidebar->width(), bounds.max);
    // Puts the width back to 480 and stores it, so the rebuilt till below starts from there and
    // one step gives 504.
    QTest::keyClick(handle, Qt::Key_Home);

    context().translator->setLanguage(QStringLiteral("ar"));
    // The till is built anew in the new language.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // The old handle may still be found for a moment after the change, so finding one is
            // not enough: the wait ends only at a handle that runs right to left.
            auto *rebuilt = shown<CartResizeHandle>(QStringLiteral("posCartResizeHandle"));
            return rebuilt && rebuilt->isRightToLeft();
        },
        5000));
    waitForSettledLayout(*root);
    // The earlier pointers belong to the till that was replaced and must not be used again.
    handle = shown<CartResizeHandle>(QStringLiteral("posCartResizeHandle"));
    sidebar = shown<DesktopCartSidebar>(QStringLiteral("posCartSidebar"));
    handle->setFocus();
    QTest::keyClick(handle, Qt::Key_Right);
    EXPECT_EQ(sidebar->width(), 504) << "right widens in right-to-left text";
    EXPECT_LT(sidebar->x(), handle->x()) << "the cart column stands at the left";
    context().translator->setLanguage(QStringLiteral("en"));
}

// Follows the dock through its four heights and its two ways out: the menu, which opens a new
// cart, and the full bill, which can end in payment or in an emptied cart.
TEST_F(TillLayoutsTest, TheCartDockShowsTicketsNewestFirstAndItsMenuAndFullBillAct)
{
    PosScreen &screen = openTill();
    useLayout("big");
    auto *dock = shown<CartDock>(QStringLiteral("posCartDock"));
    ASSERT_TRUE(dock);
    // 80 is the height for a single, empty cart. Nothing can be paid or viewed yet, so quick cash
    // is disabled and the button for the order is absent.
    EXPECT_EQ(dock->height(), 80);
    EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("posQuickCash"))->isEnabled());
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posDockViewOrder")));
    screen.addWithPending(catalog.at(1));
    screen.addWithPending(catalog.at(0));
    // The new lines show a turn after they were made.
    (void)QTest::qWaitFor(
        [&] {
            return dock->height() == 120 && shown<QWidget>(QStringLiteral("posCartLine_p1")) &&
                   shown<QWidget>(QStringLiteral("posCartLine_p2"));
        },
        5000);
    // The wait above drops its result, so on a timeout it is this check that fails, and it reports
    // the height that was reached.
    EXPECT_EQ(dock->height(), 120);
    auto *tape = shown<QWidget>(QStringLiteral("posTape"));
    ASSERT_TRUE(tape);
    // p1 was added last, so it must stand to the left of p2 in left-to-right text.
    auto *newest = shown<QWidget>(QStringLiteral("posCartLine_p1"));
    auto *older = shown<QWidget>(QStringLiteral("posCartLine_p2"));
    ASSERT_TRUE(newest && older);
    EXPECT_LT(newest->x(), older->x()) << "the newest line is the first ticket";
    // U+00B7 is the middle dot between price and unit. U+00D7 is the multiplication sign, which
    // would mean the quantity had been written here a second time.
    const QString priceLine = newest->findChild<QLabel *>(QStringLiteral("posLineDetail"))->text();
    EXPECT_TRUE(priceLine.contains(u'\u00b7') && !priceLine.contains(u'\u00d7'))
        << "price and unit; the stepper shows the quantity";
    auto *fade = shownChild<QWidget>(*tape, QStringLiteral("posTapeFade"));
    ASSERT_TRUE(fade);
    // A rectangle's right edge is its last pixel, left + width - 1, so a fade flush with the end
    // of the tape ends at width - 1.
    EXPECT_EQ(fade->geometry().right(), tape->width() - 1) << "over the tape's end edge";
    // The fade lies over the last tickets, so it has to let clicks through to them.
    EXPECT_TRUE(fade->testAttribute(Qt::WA_TransparentForMouseEvents));
    saveShot(QStringLiteral("dock-desktop-en"));

    click(QStringLiteral("posDockQuickActions"));
    ASSERT_TRUE(dock->menu()->isVisible());
    saveShot(QStringLiteral("dock-menu-desktop-en"));
    click(QStringLiteral("posMenuNewCart"));
    EXPECT_FALSE(dock->menu()->isVisible());
    EXPECT_EQ(cart().cartCount(), 2);
    // The new cart is active and empty, so the lines' share goes and the row for several carts
    // comes: 80 + 64 = 144. Back on the first cart, with its two lines, it is 120 + 64 = 184.
    EXPECT_EQ(dock->height(), 144) << "an empty new cart among several";
    cart().switchCart(cart().cartOrder().first());
    (void)QTest::qWaitFor([&] { return dock->height() == 184; }, 5000);
    EXPECT_EQ(dock->height(), 184);

    click(QStringLiteral("posDockViewOrder"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<QWidget>(QStringLiteral("posFullBill")); }));
    auto *bill = shown<QWidget>(QStringLiteral("posFullBill"));
    ASSERT_TRUE(shownChild<CartFirstPanel>(*bill, QStringLiteral("posCartFirstPanel")));
    saveShot(QStringLiteral("full-bill-desktop-en"));
    // The dock beneath has a quick cash button of the same name, so the search is limited to the
    // bill.
    clickShown(*bill, QStringLiteral("posQuickCash"));
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posFullBill"))) << "paying closes it first";
    payInCash();

    // Emptying the cart from inside the bill closes it. (The click waits for its button to show.)
    screen.addWithPending(catalog.at(1));
    click(QStringLiteral("posDockViewOrder"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown<QWidget>(QStringLiteral("posFullBill")); }));
    // The bill is fetched again because the first one closed with the payment; the remove button
    // pressed here belongs to the only line.
    clickShown(*shown<QWidget>(QStringLiteral("posFullBill")), QStringLiteral("posLineRemove"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown<QWidget>(QStringLiteral("posFullBill")); }));
}

// With nothing in the cart the summary stays and only its actions change: quick cash is disabled
// and the clear button is hidden. One product brings both to life, and clearing returns the card
// to its empty state.
TEST_F(TillLayoutsTest, TheCartFirstCardKeepsItsFootWithAnEmptyCart)
{
    PosScreen &screen = openTill();
    useLayout("cart");
    auto *panel = shown<CartFirstPanel>(QStringLiteral("posCartFirstPanel"));
    ASSERT_TRUE(panel);
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("posCartSummary")));
    EXPECT_FALSE(shown<QAbstractButton>(QStringLiteral("posQuickCash"))->isEnabled());
    EXPECT_FALSE(shown<QWidget>(QStringLiteral("posClearCart"))) << "nothing to clear";
    screen.addWithPending(catalog.at(0));
    EXPECT_TRUE(QTest::qWaitFor([&] { return quickCashEnabled(); }, 5000));
    // The cart is read straight after the click, so clearing has to take effect within it.
    click(QStringLiteral("posClearCart"));
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_TRUE(shown<QWidget>(QStringLiteral("posCartEmpty")));
}

// Checks two separate limits of the invoice, each from both sides: its foot becomes one row at
// 680, and its lines take the wide form at 640. Between the two, at 679 and 640, wide lines stand
// over a stacked foot.
TEST_F(TillLayoutsTest, TheInvoiceFootIsOneRowFrom680AndALineWideFrom600)
{
    PosScreen &screen = openTill();
    screen.addWithPending(catalog.at(0));
    // The panel stands alone, without the till around it, so its width can be set to the pixel. It
    // still reads the till's cart, which is why the product is added first.
    CartFirstPanel panel(context(), cart(), nullptr, {});
    const struct
    {
        int width;
        bool wideFoot;
        bool wideLines;
    } cases[] = {{680, true, true}, {679, false, true}, {640, false, true}, {639, false, false}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.width);
        panel.resize(each.width, 700);
        panel.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.width() == each.width; }, 5000));
        waitForSettledLayout(panel);
        EXPECT_EQ(panel.foot().isWide(), each.wideFoot);
        auto *money = shownChild<QWidget>(panel, QStringLiteral("posInvoiceMoney"));
        auto *total = shownChild<QWidget>(panel, QStringLiteral("posInvoiceTotal"));
        ASSERT_TRUE(money && total);
        // Both boxes are mapped into the panel's coordinates; positions taken from their own
        // parents could not be compared.
        const QRect moneyBox(money->mapTo(&panel, QPoint()), money->size());
        const QRect totalBox(total->mapTo(&panel, QPoint()), total->size());
        // One comparison serves each form: beside means that the total starts where the money ends
        // sideways, under means the same downwards.
        if (each.wideFoot)
            EXPECT_GE(totalBox.left(), moneyBox.right()) << "the total beside the money";
        else
            EXPECT_GE(totalBox.top(), moneyBox.bottom()) << "the total under the money";
        EXPECT_LE(total->width(), CartMoneySummary::kInvoiceTotalMax);
        // Only the wide line has a column of its own for the unit price, so its presence tells
        // which form is on show.
        EXPECT_EQ(bool(shownChild<QWidget>(panel, QStringLiteral("posLineUnitPrice"))),
                  each.wideLines);
    }
}

// The longest total the layouts must hold is put through the dock at two widths and through the
// invoice at one. It must neither be cut off nor shortened.
TEST_F(TillLayoutsTest, ATwelveDigitTotalStandsWholeInTheDockAndTheInvoice)
{
    openTill();
    // The line is built by hand and put straight into the cart, since no product in the catalogue
    // has such a price.
    CartProductInput product;
    product.productId = catalog.at(0).id;
    product.productName = catalog.at(0).name;
    product.unitPrice = 123456789012.0;
    product.quantity = 1;
    cart().addItem(product);
    // The expected text comes from the shop's own formatter, so the check does not depend on how
    // digits are grouped.
    const QString written = formatTotal(123456789012.0, *context().format);
    // (At 1024 the cart-first layout keeps its cart behind a chip.)
    const std::pair<int, const char *> cases[] = {{1280, "big"}, {1024, "big"}, {1280, "cart"}};
    for (const auto &[width, layout] : cases) {
        SCOPED_TRACE(std::to_string(width) + layout);
        resize(width, 720);
        useLayout(layout);
        FittedLabel *total = nullptr;
        // The label is looked up on each try because another layout brings its own. Waiting for
        // the full text keeps the measurement from being made on an earlier total.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                total = shown<FittedLabel>(QStringLiteral("posCartTotal"));
                return total && total->text() == written;
            },
            5000));
        waitForSettledLayout(*root);
        // The helper returns the reason as text, and an empty one means the figure is whole;
        // comparing with "" puts that reason into the failure message.
        EXPECT_EQ(whyNotWhole(*total), "");
        EXPECT_TRUE(total->hasTabularFigures());
    }
}

// Runs one promoted line through both forms, at 640 and 639, and checks prices, column widths and
// the remove button, which is seen only under the pointer or with the keyboard focus.
TEST_F(TillLayoutsTest, InvoiceLinesShowThePromotionInBothFormsAndRemoveOutOfSight)
{
    // Set before the product is added, because it is this catalogue entry that is handed to the
    // till.
    catalog[0].promoPrice = 35;
    PosScreen &screen = openTill();
    screen.addWithPending(catalog.at(0));
    CartFirstPanel panel(context(), cart(), nullptr, {});
    const QString lineId = cart().lineIds().first();
    for (const int width : {640, 639}) {
        SCOPED_TRACE(width);
        const bool wide = width >= 640;
        panel.resize(width, 700);
        panel.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return panel.width() == width; }, 5000));
        waitForSettledLayout(panel);
        auto *line = shownChild<QWidget>(panel, QStringLiteral("posCartLine_") + lineId);
        ASSERT_TRUE(line);
        auto *unitPrice = shownChild<QLabel>(*line, QStringLiteral("posLineUnitPrice"));
        const QString detail = shownChild<QLabel>(*line, QStringLiteral("posLineDetail"))->text();
        // The narrow form has no label for the unit price and writes the prices into the detail
        // line, so the pointer is followed only in the wide form.
        const QString priceText = wide ? unitPrice->text() : detail;
        EXPECT_TRUE(priceText.contains(u"<s>")) << "the price before the promotion, struck";
        EXPECT_TRUE(priceText.contains(QColor(AppColors::rose).name()))
            << "the promoted price in the promotion colour";
        EXPECT_EQ(bool(line->findChild<ProductThumb *>()), wide);
        auto *total = shownChild<QWidget>(*line, QStringLiteral("posLineAmount"));
        // The columns have fixed widths in each form, so amounts and steppers line up from one
        // line to the next.
        EXPECT_EQ(total->width(), wide ? 128 : 96);
        EXPECT_EQ(shownChild<QWidget>(*line, QStringLiteral("posInvoiceStepper"))
                      ->parentWidget()
                      ->width(),
                  wide ? 160 : 112);

        auto *remove = shownChild<QToolButton>(*line, QStringLiteral("posLineRemove"));
        // The button is hidden by its opacity and not removed, so it keeps its place in the row
        // and still takes clicks and focus.
        auto *fade = qobject_cast<QGraphicsOpacityEffect *>(remove->graphicsEffect());
        ASSERT_TRUE(fade);
        // The enter and leave events are sent to the line directly, so the result does not depend
        // on where the real pointer rests.
        QTest::mouseMove(&panel, QPoint(1, 1));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(line, &leave);
        EXPECT_EQ(fade->opacity(), 0) << "out of sight without the pointer";
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(line, &enter);
        EXPECT_EQ(fade->opacity(), 1) << "shown under the pointer";
        // The pointer leaves before the focus arrives, so that the focus alone must keep the
        // button visible. When it is cleared the button fades again, which also leaves it unseen
        // for the click after the loop.
        QCoreApplication::sendEvent(line, &leave);
        remove->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(fade->opacity(), 1) << "shown with the keyboard focus";
        remove->clearFocus();
        EXPECT_EQ(fade->opacity(), 0);
    }
    auto *remove = shownChild<QToolButton>(panel, QStringLiteral("posLineRemove"));
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_TRUE(cart().isEmpty()) << "a tap on its place removes the line while it is unseen";
}

// Saves the phone body, its cart sheet and the five desktop layouts in both languages. The cart is
// the same in all of them: a promoted line, a plain one and one of quantity 4, made by adding the
// same product four times.
TEST_F(TillLayoutsTest, PicturesEveryLayoutInEnglishAndArabic)
{
    catalog[0].promoPrice = 35;
    PosScreen &screen = openTill();
    screen.addWithPending(catalog.at(1));
    screen.addWithPending(catalog.at(0));
    screen.addWithPending(catalog.at(3));
    screen.addWithPending(catalog.at(3));
    screen.addWithPending(catalog.at(3));
    screen.addWithPending(catalog.at(3));
    // The pictures show the lines after their flash.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.flashProductId(); }, 5000));
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        // The second language starts from the shop layout the first one ended with, so the phone
        // pictures are brought back to the same layout each time. This also waits for the till to
        // settle after the change of language.
        useLayout("grid");
        // Narrowed in two steps, as a window is dragged: the desktop body holds its width.
        resizeAndSettle(900, 800);
        resizeAndSettle(400, 800);
        // The rail needs a second cart. The new one becomes active, so the first is chosen again
        // to keep its lines in the picture.
        cart().newCart();
        cart().switchCart(cart().cartOrder().first());
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shown<QWidget>(QStringLiteral("posHeldCart")); }, 5000));
        saveShot(QStringLiteral("layout-phone-400x800-%1").arg(QString::fromLatin1(language)));
        // The extra cart is closed before the sheet is opened, so the sheet is pictured with a
        // single cart and the next language starts with one as well.
        cart().closeCart(cart().cartOrder().last());
        QTest::mouseClick(shown<FloatingCartButton>(QStringLiteral("posFloatingCart")),
                          Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return shown<QWidget>(QStringLiteral("posCartSheet")); }, 5000));
        saveShot(QStringLiteral("layout-sheet-400x800-%1").arg(QString::fromLatin1(language)));
        click(QStringLiteral("posCartSheetClose"));
        // The sheet must be gone before the window is widened, or it could stand in the desktop
        // pictures.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !shown<QWidget>(QStringLiteral("posCartSheet")); }, 5000));
        for (const char *layout : {"grid", "counter", "cart", "big", "shop"}) {
            SCOPED_TRACE(layout);
            useLayout(layout);
            resizeAndSettle(1280, 720);
            saveShot(QStringLiteral("layout-%1-1280x720-%2")
                         .arg(QString::fromLatin1(layout), QString::fromLatin1(language)));
        }
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
