// The till keyboard: its shortcuts, the search and cart modes, and when it leaves keys alone.
#include "support/till_fixture.h"

#include "core/widgets/app_toast.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/modal_sheet.h"
#include "core/widgets/toast_card.h"
#include "core/widgets/toast_stack.h"
#include "features/pos/widgets/payment_modal.h"

#include <QLabel>

using namespace corvanta;
using namespace corvanta::test;

namespace {

class TillKeysTest : public TillTest
{
protected:
    // Puts a catalogue product straight into the cart, past the search and the keyboard, with the
    // catalogue's own price, stock and unit. An id that is not in the catalogue adds nothing.
    void add(const char *productId, double quantity = 1)
    {
        for (const Product &product : catalog) {
            if (product.id == QString::fromUtf8(productId))
                cart().addItem({.productId = product.id,
                                .productName = product.name,
                                .unitPrice = product.sellingPrice,
                                .quantity = quantity,
                                .stock = product.stock,
                                .unit = product.unit,
                                .isLooseGood = product.isLooseGood});
        }
    }

    // Looks for a payment, a number pad sheet or a confirmation. Only visible ones count, because
    // a closed dialog can remain a child of the window until its deletion is processed. Other
    // sheets are not seen here.
    bool modalOpen()
    {
        for (QWidget *widget : root->findChildren<QWidget *>()) {
            if (widget->isVisible() && (qobject_cast<PaymentModal *>(widget) ||
                                        widget->objectName() == QLatin1String("numpadSheet") ||
                                        qobject_cast<ConfirmationDialog *>(widget)))
                return true;
        }
        return false;
    }

    // Closes whatever a shortcut opened.
    void closeModals()
    {
        // One Escape may close just the topmost dialog, so up to three are sent, and the limit
        // keeps a dialog that stays open from hanging the test. The key goes to the focused
        // widget, or to the window when nothing has the focus.
        for (int i = 0; i < 3 && modalOpen(); ++i) {
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : root.get(),
                            Qt::Key_Escape);
            (void)QTest::qWaitFor([&] { return !modalOpen(); }, 1000);
        }
        // Sheets that modalOpen does not count, or that ignored Escape, are closed directly with
        // an empty result.
        for (ModalSheet *sheet : root->findChildren<ModalSheet *>())
            sheet->closeWith({});
        // A closing reaches its waiting task through the event queue.
        QCoreApplication::sendPostedEvents();
        // Outside an event loop, Qt does not handle deferred deletions in a plain sendPostedEvents
        // call. Asking for them by type removes the closed widgets before the next step searches
        // the window again.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns an empty string when there is no stack or no toast in it. With several toasts the
    // loop keeps the text of the last label found.
    QString lastToast()
    {
        ToastStack *stack = AppToast::stack();
        if (!stack)
            return {};
        QString text;
        for (QLabel *label : stack->findChildren<QLabel *>(QStringLiteral("toastMessage")))
            text = label->text();
        return text;
    }
};

TEST(PosKeyboardDraft, TypingKeepsAtMostThreeDecimalsAndTheLineCap)
{
    // A key that would break a rule leaves the draft as it was. In "12.5007" the 7 would be a
    // fourth decimal and is dropped. In "10001" the final 1 would pass the cap of 10000, so 1000
    // remains, while "10000" itself is allowed. The second point of "1.2.3" is ignored, which
    // gives "1.23".
    const struct
    {
        const char *keys;
        const char *draft;
    } cases[] = {{"12.5007", "12.500"}, {"10001", "1000"},  {".", "."},       {"..", "."},
                 {"0.25", "0.25"},      {"10000", "10000"}, {"1.2.3", "1.23"}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.keys);
        // The draft starts unset, as it is before the first key, and each result is the input for
        // the next key.
        std::optional<QString> draft;
        for (const QChar key : QString::fromLatin1(each.keys))
            draft = PosKeyboard::nextDraft(draft, QString(key));
        EXPECT_EQ(draft, QString::fromLatin1(each.draft));
    }
}

TEST_F(TillKeysTest, ShortcutsActOnlyWhenTheirConditionHolds)
{
    PosScreen &screen = openTill();
    // Where withLines is set, the cart holds p1 before the key is pressed. F1 and Ctrl+Enter
    // appear both ways, since they may open the payment only when there is something to pay for.
    const struct
    {
        const char *name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool withLines;
        std::function<bool()> acted;
    } cases[] = {
        {"tender1 opens cash checkout",
         Qt::Key_F1,
         {},
         true,
         [&] { return screen.isPaymentOpen(); }},
        {"tender1 without lines", Qt::Key_F1, {}, false, [&] { return !screen.isPaymentOpen(); }},
        {"pay", Qt::Key_Return, Qt::ControlModifier, true, [&] { return screen.isPaymentOpen(); }},
        {"pay without lines", Qt::Key_Return, Qt::ControlModifier, false,
         [&] { return !screen.isPaymentOpen(); }},
        {"customer", Qt::Key_C, Qt::AltModifier, true, [&] { return screen.isPaymentOpen(); }},
        {"quickSale", Qt::Key_Q, Qt::AltModifier, false, [&] { return modalOpen(); }},
        {"newCart", Qt::Key_N, Qt::AltModifier, true, [&] { return cart().cartCount() == 2; }},
        {"cart1 back to the first", Qt::Key_1, Qt::AltModifier, false,
         [&] { return cart().activeCartId() == cart().cartOrder().first(); }},
        {"clearCart asks first", Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier, true,
         [&] { return modalOpen(); }},
        {"focusSearch", Qt::Key_F4, {}, false, [&] { return screen.searchField()->hasFocus(); }},
        {"quickExpense for an owner", Qt::Key_X, Qt::AltModifier, false,
         [&] { return modalOpen(); }},
        {"receive a payment", Qt::Key_R, Qt::AltModifier, false, [&] { return modalOpen(); }},
        {"discount focuses the cart's discount field", Qt::Key_I, Qt::AltModifier, true,
         [&] {
             return QApplication::focusWidget() &&
                    QApplication::focusWidget()->objectName() == u"posDiscountField";
         }},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.name);
        // Every case starts from a single empty cart. The newCart case depends on this, as it
        // expects exactly two carts afterwards.
        cart().resetAllCarts();
        if (each.withLines)
            add("p1");
        // With the focus in the search field, a shortcut's letter that was not consumed would end
        // up as text there, which the check below would notice.
        screen.focusSearch();
        press(each.key, each.modifiers);
        EXPECT_TRUE(QTest::qWaitFor([&] { return each.acted(); }, 3000));
        EXPECT_TRUE(screen.searchField()->text().isEmpty()) << "a shortcut never types";
        closeModals();
        // A payment left open would already satisfy the next case that expects one, and till keys
        // do nothing under a dialog, so the test stops here if it does not close.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !screen.isPaymentOpen(); }, 3000));
    }

    // The reset leaves one cart, and two more reach the limit of three.
    cart().resetAllCarts();
    cart().newCart();
    cart().newCart();
    ASSERT_EQ(cart().cartCount(), 3);
    screen.focusSearch();
    press(Qt::Key_N, Qt::AltModifier);
    EXPECT_EQ(cart().cartCount(), 3) << "a fourth cart is refused";
    EXPECT_TRUE(screen.searchField()->text().isEmpty()) << "and the key is still consumed";
    const QString third = cart().activeCartId();
    // Alt with a digit picks a cart by its place in the cart order, so 2 means index 1.
    press(Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(cart().activeCartId(), cart().cartOrder().at(1));
    EXPECT_NE(cart().activeCartId(), third);

    bool discountFocused = false;
    // Takes over the keyboard's discount callback, so the test sees the key arrive without
    // depending on the field's focus.
    keyboard().onFocusDiscount = [&] { discountFocused = true; };
    add("p1");
    screen.focusSearch();
    press(Qt::Key_Tab);
    ASSERT_TRUE(keyboard().inCart());
    press(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(discountFocused);
    EXPECT_FALSE(keyboard().inCart()) << "the discount key leaves cart mode";
    // The callback refers to a local variable and must not stay installed after the test has
    // returned.
    keyboard().onFocusDiscount = nullptr;
}

// The day close opens on the reports page, for the roles that may open it.
TEST_F(TillKeysTest, DayCloseKeyGoesToTheReportsDayClose)
{
    openTill();
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(location(), QStringLiteral("/reports?dayClose=open"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return root->findChild<QWidget *>(QStringLiteral("dayCloseSheet")) != nullptr; },
        5000));
    // The sheet's day has loaded (or failed) before the program ends: a request still running
    // at the end would answer into a program half torn down.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // Either widget ends the wait: the count field stands for a loaded day, the error text
            // for a failed one.
            return root->findChild<QLineEdit *>(QStringLiteral("dayCloseCount")) ||
                   root->findChild<QLabel *>(QStringLiteral("dayCloseErrorText"));
        },
        5000));
    closeModals();
}

TEST_F(TillKeysTest, DayCloseKeyDoesNothingForACashier)
{
    UserInfo cashier = user(QStringLiteral("u-2"));
    // The single role and the role list are set to agree, and the session is saved before the till
    // opens, so the screen starts with the cashier's rights.
    cashier.role = Role::cashier;
    cashier.setRoles({Role::cashier});
    saveSession(cashier, {store(QStringLiteral("s1"))});
    PosScreen &screen = openTill();
    screen.focusSearch();
    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // Gives a queued navigation the chance to run, so that the unchanged location below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_EQ(location(), QStringLiteral("/pos"));
    // Comparing the pointer shows that the screen was neither left nor built anew.
    EXPECT_EQ(till(), &screen);
    EXPECT_TRUE(screen.searchField()->text().isEmpty()) << "the key is still consumed";
}

TEST_F(TillKeysTest, SearchModeHighlightsAddsAndSetsTheMultiplier)
{
    PosScreen &screen = openTill();
    screen.focusSearch();
    // Holds the order in which the products are shown, because the arrow keys follow that order
    // and not the catalogue's.
    const QList<Product> shown = screen.products().products().toList();
    press(Qt::Key_Down);
    EXPECT_EQ(keyboard().highlightProductId(), shown.at(0).id);
    // From index 0, two steps down and one up end at index 1.
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Up);
    EXPECT_EQ(keyboard().highlightProductId(), shown.at(1).id);
    press(Qt::Key_Return);
    EXPECT_TRUE(cart().isEmpty()) << "Enter without search text adds nothing";

    // The text narrows the list to p2 alone, so Enter adds that product, then clears both the text
    // and the highlight.
    type(QStringLiteral("tea"));
    ASSERT_EQ(screen.products().products().size(), 1);
    press(Qt::Key_Return);
    EXPECT_EQ(quantityOf("p2"), 1);
    EXPECT_TRUE(screen.searchField()->text().isEmpty());
    EXPECT_FALSE(keyboard().highlightProductId());

    // A "*" after a number takes the number out of the field. 25 and 1.5 become multipliers, while
    // 0 and 20000 are out of range and are removed without setting one. After "ab" there is no
    // number, so the "*" is ordinary text and stays.
    const struct
    {
        const char *typed;
        std::optional<double> multiplier;
        const char *fieldAfter;
    } stars[] = {{"25", 25.0, ""},
                 {"0", std::nullopt, ""},
                 {"1.5", 1.5, ""},
                 {"20000", std::nullopt, ""},
                 {"ab", std::nullopt, "ab*"}};
    for (const auto &each : stars) {
        SCOPED_TRACE(each.typed);
        // Without this reset, the 25 of the first case would still be pending when "0" is expected
        // to set nothing.
        keyboard().setPendingQty(std::nullopt);
        screen.searchField()->clear();
        type(QString::fromLatin1(each.typed));
        type(QStringLiteral("*"));
        EXPECT_EQ(keyboard().pendingQty(), each.multiplier);
        EXPECT_EQ(screen.searchField()->text(), QString::fromLatin1(each.fieldAfter));
    }

    // The last case leaves "ab*" behind, so the field and the query are both emptied before Escape
    // is tried.
    screen.searchField()->clear();
    screen.products().setSearchQuery(QString());
    type(QStringLiteral("2"));
    type(QStringLiteral("*"));
    // The "*" has already emptied the field, so this Escape reaches the multiplier. With text in
    // the field, as further down, it clears the text.
    press(Qt::Key_Escape);
    EXPECT_FALSE(keyboard().pendingQty()) << "Escape on an empty field drops the multiplier";
    type(QStringLiteral("ri"));
    press(Qt::Key_Escape);
    EXPECT_TRUE(screen.searchField()->text().isEmpty());
}

// A number and "*" make a multiplier however fast they are typed (a scanner sends no "*"); nothing
// is looked up as a code. Escape keeps the search field for the next one.
TEST_F(TillKeysTest, AMultiplierIsOneAtAnyTypingSpeed)
{
    PosScreen &screen = openTill();
    screen.focusSearch();
    for (const int gap : {5, 30, 50, 80}) {
        SCOPED_TRACE(gap);
        keyboard().setPendingQty(std::nullopt);
        // A long pause on the test's clock keeps the first key of this round from counting as part
        // of the previous round's burst.
        clock.advance(std::chrono::milliseconds(500));
        for (const QChar character : QStringLiteral("1.5*")) {
            clock.advance(std::chrono::milliseconds(gap));
            QTest::keyClick(keyTarget(root->window()), character.toLatin1());
        }
        // Characters held back as a possible scan are handed over once the settle delay has
        // passed, so the results are read only after it.
        waitOutTimersOf(WedgeScannerMixin::kSettleDelay);
        QCoreApplication::processEvents();
        EXPECT_EQ(keyboard().pendingQty(), 1.5);
        EXPECT_TRUE(screen.searchField()->text().isEmpty());
        EXPECT_FALSE(screen.wedgeScanning());
    }
    EXPECT_TRUE(lastToast().isEmpty()) << lastToast().toStdString();
    // The backend's record covers the whole test, so this one pass checks every typing speed.
    for (const fake::RecordedRequest &request : backend.requests())
        EXPECT_FALSE(request.path.contains(QStringLiteral("by-barcode"))) << "looked up as a code";

    press(Qt::Key_Escape);
    EXPECT_FALSE(keyboard().pendingQty());
    // The multiplier is already gone, so this Escape has nothing left to drop. Typing straight
    // afterwards shows that the focus stayed in the search field.
    press(Qt::Key_Escape);
    type(QStringLiteral("1.5*"));
    EXPECT_EQ(keyboard().pendingQty(), 1.5) << "a slow multiplier after Escape";
}

// A number typed at a scanner's pace stays typed until its "*", however long after the number
// has settled that comes; a code that ends with Enter, as a scanner's does, is still looked up.
TEST_F(TillKeysTest, ANumberTypedQuicklyWaitsForItsStarAtAnyPace)
{
    PosScreen &screen = openTill();
    screen.focusSearch();
    const struct
    {
        int keyGapMs;    // between the number's keys, by their times
        int starAfterMs; // from the number's last key to "*"
    } cases[] = {{5, 150}, {30, 150}, {50, 150}, {30, 1000}, {40, 5000}};
    for (const auto &each : cases) {
        SCOPED_TRACE(testing::Message()
                     << each.keyGapMs << " ms a key, * after " << each.starAfterMs);
        keyboard().setPendingQty(std::nullopt);
        clock.advance(std::chrono::milliseconds(500));
        for (const QChar character : QStringLiteral("1.5")) {
            clock.advance(std::chrono::milliseconds(each.keyGapMs));
            QTest::keyClick(keyTarget(root->window()), character.toLatin1());
        }
        // The burst settles and is handed over before the "*" comes.
        waitOutTimersOf(WedgeScannerMixin::kSettleDelay);
        QCoreApplication::processEvents();
        // At this point the number is plain text in the field: the settled burst has neither been
        // looked up nor turned into a multiplier.
        EXPECT_EQ(screen.searchField()->text(), QStringLiteral("1.5"));
        clock.advance(std::chrono::milliseconds(each.starAfterMs));
        QTest::keyClick(keyTarget(root->window()), '*');
        waitOutTimersOf(WedgeScannerMixin::kSettleDelay);
        QCoreApplication::processEvents();
        EXPECT_EQ(keyboard().pendingQty(), 1.5);
        EXPECT_TRUE(screen.searchField()->text().isEmpty());
    }
    EXPECT_TRUE(lastToast().isEmpty()) << lastToast().toStdString();
    for (const fake::RecordedRequest &request : backend.requests())
        EXPECT_FALSE(request.path.contains(QStringLiteral("by-barcode"))) << "looked up as a code";

    // The last case left 1.5 pending. It is dropped so that the final check shows that a scan sets
    // no multiplier.
    keyboard().setPendingQty(std::nullopt);
    wedgeScan(clock, keyTarget(root->window()), QStringLiteral("1.5"));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The check above found no lookup in the record, so a match now can only come from the
            // scan. The same characters "1.5" serve both parts, which leaves the ending as the
            // difference.
            for (const fake::RecordedRequest &request : backend.requests()) {
                if (request.path.contains(QStringLiteral("by-barcode")))
                    return true;
            }
            return false;
        },
        5000))
        << "a scanned code is looked up";
    EXPECT_FALSE(keyboard().pendingQty());
}

TEST_F(TillKeysTest, CartModeEditsTheSelectedLine)
{
    PosScreen &screen = openTill();
    add("p1");
    add("p2");
    add("p4");
    screen.focusSearch();
    // Entering cart mode selects the last line, here p4.
    press(Qt::Key_Tab);
    ASSERT_TRUE(keyboard().inCart());
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p4"));
    press(Qt::Key_Home);
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p1"));
    // End selects p4 again, and one step up from there is p2.
    press(Qt::Key_End);
    press(Qt::Key_Up);
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p2"));

    // The first digit opens a draft without Enter, under the same rules as nextDraft. The cart
    // keeps its quantity until Enter: "12.500" loses its last character to Backspace, and Enter
    // then stores 12.5.
    type(QStringLiteral("12.5007"));
    EXPECT_EQ(keyboard().draft(), QStringLiteral("12.500"));
    auto *pill = screen.findChild<QLabel *>(QStringLiteral("posLineQuantity"));
    ASSERT_TRUE(pill);
    press(Qt::Key_Backspace);
    EXPECT_EQ(keyboard().draft(), QStringLiteral("12.50"));
    press(Qt::Key_Return);
    EXPECT_EQ(quantityOf("p2"), 12.5);
    EXPECT_FALSE(keyboard().draft());

    press(Qt::Key_Return);
    // An open but empty draft differs from no draft at all: the optional holds an empty string
    // here and nothing after the next Enter.
    EXPECT_EQ(keyboard().draft(), QString()) << "an empty pill opens";
    press(Qt::Key_Return);
    EXPECT_FALSE(keyboard().draft());
    EXPECT_EQ(quantityOf("p2"), 12.5) << "and closes without a change";

    type(QStringLiteral("10000"));
    press(Qt::Key_Return);
    EXPECT_EQ(quantityOf("p2"), 10000);
    // The line already stands at the cap, so one more would make 10001. The quantity stays and a
    // toast names the limit.
    press(Qt::Key_Plus);
    EXPECT_EQ(quantityOf("p2"), 10000) << "the line cap holds";
    EXPECT_EQ(lastToast(),
              context().translator->trParams(QStringLiteral("pos.maxLineQuantity"),
                                             {{QStringLiteral("max"), QStringLiteral("10,000")}}));

    press(Qt::Key_Escape);
    EXPECT_FALSE(keyboard().inCart()) << "Escape without a draft goes back to search";
    EXPECT_TRUE(screen.searchField()->hasFocus());
    press(Qt::Key_Tab);
    press(Qt::Key_Home);
    // With no draft open, minus lowers the quantity directly. It goes from 1 to 0, which removes
    // the line instead of keeping it at zero.
    press(Qt::Key_Minus);
    EXPECT_EQ(quantityOf("p1"), 0) << "minus at 1 removes the line";
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p2")) << "the next line moves into its place";
    // End selects p4, and deleting the last line moves the selection back to p2, the only one
    // left.
    press(Qt::Key_End);
    press(Qt::Key_Delete);
    EXPECT_EQ(keyboard().lineId(), QStringLiteral("p2")) << "the new last line";
    // Backspace has two meanings: it shortens an open draft, as above, but without one it removes
    // the selected line.
    press(Qt::Key_Backspace);
    EXPECT_TRUE(cart().isEmpty());
    EXPECT_FALSE(keyboard().inCart()) << "an empty cart goes back to search";
    EXPECT_TRUE(screen.searchField()->hasFocus());
}

TEST_F(TillKeysTest, EnterRightAfterAScannerBurstLeavesTheAddToTheScan)
{
    PosScreen &screen = openTill();
    screen.focusSearch();
    // Enter in search mode adds a product when there is search text, so the text and the highlight
    // set up exactly the situation in which the burst's own Enter could add a second line.
    type(QStringLiteral("o"));
    press(Qt::Key_Down); // highlights a product that the scan is not
    scan(QStringLiteral("TEA-0001"));
    EXPECT_EQ(quantityOf("p2"), 1);
    EXPECT_EQ(cart().items().size(), 1) << "Enter of the burst did not add the highlighted product";
}

TEST_F(TillKeysTest, KeysTypedElsewhereOrUnderADialogAreLeftAlone)
{
    PosScreen &screen = openTill();
    add("p1");
    // A field inside the till that is not the till's own. It is destroyed at the end of the test
    // body, before the fixture's screen, and so leaves its parent in the right order.
    QLineEdit foreign(till());
    foreign.show();
    foreign.setFocus();
    // The focus may arrive late, and a key pressed before that would still go to the till's own
    // field.
    ASSERT_TRUE(QTest::qWaitFor([&] { return foreign.hasFocus(); }, 3000));
    press(Qt::Key_F1);
    EXPECT_FALSE(screen.isPaymentOpen());
    type(QStringLiteral("3*"));
    EXPECT_FALSE(keyboard().pendingQty());
    EXPECT_EQ(foreign.text(), QStringLiteral("3*"));
    scan(QStringLiteral("TEA-0001"));
    EXPECT_EQ(quantityOf("p2"), 0) << "a scan into another field is that field's";
    foreign.hide();

    screen.focusSearch();
    // The cart holds p1, so the clear shortcut asks first. The question stays open while Tab and
    // F1 are tried beneath it.
    press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(modalOpen());
    press(Qt::Key_Tab);
    press(Qt::Key_F1);
    EXPECT_FALSE(keyboard().inCart());
    EXPECT_FALSE(screen.isPaymentOpen()) << "no till key acts under the confirmation";
    // The confirmation must be gone before the shortcut is pressed again, since it would keep that
    // key from the till.
    closeModals();

    // The answer has to be set before the key, because it is the next confirmation to open that
    // uses it.
    ConfirmationDialog::setNextAnswer(true);
    press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return cart().isEmpty(); }, 3000))
        << "a confirmed clear empties the cart";
}

} // namespace
