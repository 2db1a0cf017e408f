/*
 * Drives the purchase page, its edit dialog and its payment page through a fake backend and a
 * fixed shop clock. The fixture registers one sample purchase and the vendor names, and its
 * helpers open a page, wait until the data is in and the layout has settled, and only then let a
 * test click, type or measure. Tests change the outcome by registering another answer or a fault,
 * by changing the user's role or by moving the clock, then check both the widgets and the requests
 * the backend recorded. Since answers are cached, a test that wants a changed answer on an app
 * already running clears the cache before loading again.
 */
#include "features/purchases/screens/purchase_detail_screen.h"
#include "features/purchases/screens/purchase_payment_screen.h"

#include "core/theme/app_colors.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/stat_meter.h"
#include "domain/role.h"
#include "features/purchases/providers/payment_allocation_provider.h"
#include "features/purchases/widgets/purchase_money_card.h"
#include "features/purchases/widgets/vendor_combobox.h"

#include "purchase_screens_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// The shop clock reads 1 January 2025, 05:30 in Kolkata.
const QByteArray kPurchase = R"({"id":"p1","storeId":"s1","userId":"u1","userName":"Nadia",
 "vendorName":"Fresh Farm","supplierId":"s-1","invoiceNumber":"INV-7","purchaseDate":"2024-12-31",
 "totalAmount":150.5,"paymentMethod":"CASH","paymentStatus":"PARTIAL","paidAmount":50,
 "notes":"Second crate was cracked","createdAt":"2024-12-31T10:00:00","updatedAt":"2024-12-31",
 "items":[{"id":"i1","purchaseId":"p1","productId":"rice","productName":"Rice 5 kg","quantity":2,"unitCost":45,"total":90,"paidAmount":50},
          {"id":"i2","purchaseId":"p1","productId":"dal","productName":"Lentils 1 kg","quantity":0.5,"unitCost":121,"total":60.5,"paidAmount":0}],
 "payments":[{"id":"pay-old","purchaseId":"p1","userName":"Nadia","amount":20,"paymentMethod":"CASH",
              "notes":"Paid at the door","paidAt":"2024-12-31T10:00:00","createdAt":"2024-12-31T10:00:00",
              "allocations":[{"id":"a1","paymentId":"pay-old","purchaseItemId":"i1","productName":"Rice 5 kg","amount":20}]},
             {"id":"pay-today","purchaseId":"p1","userName":"Nadia","amount":30,"paymentMethod":"CARD",
              "paidAt":"2025-01-01T05:00:00","createdAt":"2025-01-01T05:00:00",
              "allocations":[{"id":"a2","paymentId":"pay-today","purchaseItemId":"i1","productName":"Rice 5 kg","amount":30}]}]})";

// Shares the sample purchase among the tests. It totals 150.5 with 50 paid, so 100.5 is due: 90 -
// 50 = 40 on i1 and 60.5 on i2. The two payments, 20 and 30, both went to i1 and fall on different
// shop days.
class PurchaseDetailScreenTest : public PurchaseScreensTest
{
protected:
    PurchaseDetailScreenTest()
    {
        // Before the purchase's route, which would take "vendors" for an id.
        backend.on("GET", "/stock-purchases/vendors",
                   FakeResponse::json(R"(["Fresh Farm","Green Valley"])"));
        // Registering the same route again later replaces this answer, which is how tests serve a
        // changed purchase.
        backend.on("GET", "/stock-purchases/:id", FakeResponse::json(kPurchase));
    }

    // Stores a session with the given roles for the app to start with, so call it before the first
    // page is opened. Once the app runs, the tests change the role through auth->updateUser
    // instead.
    void signInAs(const QList<Role> &roles)
    {
        UserInfo who = user(QStringLiteral("u-1"));
        who.setRoles(roles);
        saveSession(who, {store(QStringLiteral("s1"))});
    }

    // Opens the sample purchase and returns once it is loaded and laid out, so callers may look up
    // widgets straight away. A helper that returns a value cannot use ASSERT, hence the EXPECT on
    // the wait.
    PurchaseDetailScreen &openDetail()
    {
        auto &screen = openAt<PurchaseDetailScreen>(QStringLiteral("/purchases/p1"));
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.purchase().has_value(); }, 5000));
        waitForSettledLayout(*root);
        return screen;
    }

    // Reaches the payment page the way a user does, through the button on the purchase page, so
    // the signed-in role must be one that gets that button.
    PurchasePaymentScreen &openPayment()
    {
        openDetail();
        click("purchaseRecordPayment");
        PurchasePaymentScreen *screen = nullptr;
        // The screen is looked up anew on each poll because the click may not have created it yet,
        // and it counts as ready only once it holds its purchase.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                screen = root->findChild<PurchasePaymentScreen *>();
                return screen && screen->purchase();
            },
            5000));
        waitForSettledLayout(*root);
        return *screen;
    }

    // The names the edit dialog's vendor field knows: all are suggested for an empty text.
    int knownVendors()
    {
        auto *vendor = find<VendorCombobox>("vendorCombobox");
        // The typed name is put back after the count, so counting leaves the form as it was.
        const QString typed = vendor->text();
        vendor->field()->clear();
        const auto count = int(vendor->suggestions().size());
        vendor->field()->setText(typed);
        return count;
    }

    // Replaces a field's text through insert(), which applies the field's validator; setText()
    // would let through text that a user could not type. The events are then processed so that
    // whatever depends on the text is up to date when the caller checks it.
    void type(const char *field, const QString &text)
    {
        auto *edit = find<QLineEdit>(field);
        ASSERT_TRUE(edit) << field;
        edit->clear();
        edit->insert(text);
        QCoreApplication::processEvents();
    }
};

TEST_F(PurchaseDetailScreenTest, OnlyTodaysPaymentCanBeUndoneAndOnlyByOwnersAndAdmins)
{
    // pay-today is dated 1 January, the day the shop clock shows, and pay-old is dated 31
    // December, so only the first can be undone.
    PurchaseDetailScreen &screen = openDetail();
    EXPECT_TRUE(find("purchaseUndo_pay-today"));
    EXPECT_FALSE(find("purchaseUndo_pay-old")) << "made on an earlier shop day";
    EXPECT_TRUE(find("purchaseDelete"));

    // The answer has to be set before the click, since the click is what asks for the
    // confirmation.
    ConfirmationDialog::setNextAnswer(true);
    backend.on("DELETE", "/stock-purchases/:id/payments/:payment", FakeResponse::json("null"));
    click("purchaseUndo_pay-today");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return backend.requestsTo("DELETE", "/stock-purchases/p1/payments/pay-today").size() ==
                   1;
        },
        5000));
    // The undo is told and the purchase loaded again.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // All three are needed: the toast tells that the undo succeeded, while the other two
            // tell that the reload has ended and brought a purchase.
            return toastShown(tr("purchases.undoSuccess")) && !screen.loading() &&
                   screen.purchase();
        },
        5000));

    // Past midnight on the shop clock the payment belongs to yesterday.
    clock.advance(std::chrono::hours(19));
    // 05:30 plus 19 hours is 00:30 on 2 January. The backend's answer still lists pay-today after
    // the DELETE, so the button is gone because of the payment's date and not because the payment
    // is missing.
    QCoro::waitFor(screen.load(true));
    EXPECT_FALSE(find("purchaseUndo_pay-today"));
    // The hint stays although no payment can be undone any more: it goes with the right to undo,
    // not with a payment that is young enough.
    EXPECT_TRUE(find<QWidget>("purchaseUndoHint"));
}

TEST_F(PurchaseDetailScreenTest, AStockManagerPaysButNeitherDeletesNorUndoes)
{
    // The role is stored before the page opens, so the page is built for a stock manager from the
    // start.
    signInAs({Role::stockManager});
    openDetail();
    EXPECT_TRUE(find("purchaseRecordPayment"));
    EXPECT_FALSE(find("purchaseDelete"));
    EXPECT_FALSE(find("purchaseUndo_pay-today"));
}

// Which controls each role gets on the purchase page; a cashier reads it all and acts on nothing.
TEST_F(PurchaseDetailScreenTest, WhatEachRoleMayDoOnThePurchase)
{
    const struct
    {
        Role role;
        bool edit, remove, pay, vendorLink, undo;
    } cases[] = {
        {Role::owner, true, true, true, true, true},
        {Role::admin, true, true, true, true, true},
        {Role::stockManager, true, false, true, true, false},
        {Role::cashier, false, false, false, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(roleWire(c.role).toStdString());
        // The first pass starts the app with a stored session. Later passes find it running, so
        // they change the role of the user who is already signed in.
        if (root) {
            UserInfo who = *context().auth->user();
            who.setRoles({c.role});
            context().auth->updateUser(who);
        } else {
            signInAs({c.role});
        }
        openDetail();
        EXPECT_EQ(find("purchaseEdit") != nullptr, c.edit);
        EXPECT_EQ(find("purchaseDelete") != nullptr, c.remove);
        EXPECT_EQ(find("purchaseRecordPayment") != nullptr, c.pay);
        EXPECT_EQ(find("purchaseVendorLink") != nullptr, c.vendorLink);
        EXPECT_EQ(find("purchaseUndo_pay-today") != nullptr, c.undo);
        // The hint is expected for exactly the roles that may undo, so a stock manager sees
        // neither the button nor its explanation.
        EXPECT_EQ(find<QLabel>("purchaseUndoHint") != nullptr, c.undo);
        // Without the link the vendor's name stands in the plain title label, so it can still be
        // read.
        if (!c.vendorLink) {
            EXPECT_EQ(find<QLabel>("pageTitle")->text(), QStringLiteral("Fresh Farm"));
        }
        // The lines and payments show to every role.
        EXPECT_EQ(root->findChildren<QWidget *>(QStringLiteral("purchaseItem")).size(), 2);
        EXPECT_EQ(root->findChildren<QWidget *>(QStringLiteral("purchasePayment")).size(), 2);
        // The page is left and its screen must be gone before the next pass; otherwise the lookups
        // could find widgets built for the previous role.
        app().router().go(QStringLiteral("/purchases"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !root->findChild<PurchaseDetailScreen *>(); }, 5000));
    }
}

TEST_F(PurchaseDetailScreenTest, TheDueReadsRedWhileOwedAndGreyOnceSettledOrOverpaid)
{
    const QColor plainFill(AppColors::surface);
    const QColor plainBorder(AppColors::outline);
    const auto tinted = [](QRgb hue, double alpha) {
        QColor colour(hue);
        colour.setAlphaF(float(alpha));
        return colour;
    };
    // With a total of 150.5 the dues are 100.5, 0 and -9.5. The due card is tinted only in the
    // first case; settled and overpaid look the same.
    const struct
    {
        const char *paid;
        QRgb due;
        QColor dueFill, dueBorder;
    } cases[] = {{"50", AppColors::rose700, tinted(AppColors::rose500, 0.1),
                  tinted(AppColors::rose500, 0.3)},
                 {"150.5", AppColors::muted, plainFill, plainBorder},
                 {"160", AppColors::muted, plainFill, plainBorder}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.paid);
        QByteArray answer = kPurchase;
        // The trailing comma in the pattern matters: it matches the purchase's own paidAmount,
        // while i1's "paidAmount":50 is followed by a brace and stays. The payment status stays
        // PARTIAL in every case too, so the colours have to follow the amounts.
        answer.replace(R"("paidAmount":50,)", QByteArray(R"("paidAmount":)") + c.paid + ',');
        backend.on("GET", "/stock-purchases/:id", FakeResponse::json(answer));
        // From the second pass on, the previous answer may still be cached, and the page would
        // show the old paid amount.
        if (root)
            context().api->cache().clear();
        openDetail();
        const auto card = [&](const char *name) { return find<PurchaseMoneyCard>(name); };
        // Reads the colour from the palette under the label's own foreground role, which is the
        // one the label is set to draw its text with.
        const auto ink = [&](const char *name) {
            FittedLabel *amount = card(name)->amount();
            return amount->palette().color(amount->foregroundRole());
        };
        EXPECT_EQ(ink("purchaseTotal"), QColor(AppColors::text));
        EXPECT_EQ(ink("purchasePaid"), QColor(AppColors::emerald700));
        EXPECT_EQ(ink("purchaseDue"), QColor(c.due));
        EXPECT_EQ(card("purchaseTotal")->fill(), plainFill);
        EXPECT_EQ(card("purchaseTotal")->border(), plainBorder);
        EXPECT_EQ(card("purchasePaid")->fill(), tinted(AppColors::emerald600, 0.1));
        EXPECT_EQ(card("purchasePaid")->border(), tinted(AppColors::emerald600, 0.3));
        EXPECT_EQ(card("purchaseDue")->fill(), c.dueFill);
        EXPECT_EQ(card("purchaseDue")->border(), c.dueBorder);
        // The ink as drawn, not only as set.
        const QImage drawn = card("purchaseDue")->amount()->grab().toImage();
        bool inked = false;
        for (int x = 0; x < drawn.width() && !inked; ++x) {
            for (int y = 0; y < drawn.height() && !inked; ++y)
                inked = drawn.pixelColor(x, y) == QColor(c.due);
        }
        EXPECT_TRUE(inked);
        app().router().go(QStringLiteral("/purchases"));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return !root->findChild<PurchaseDetailScreen *>(); }, 5000));
    }
}

// The three money cards share the row evenly and hold only their caption and amount, in the
// larger type from 640 on; a total too long for a phone's card is scaled down whole.
TEST_F(PurchaseDetailScreenTest, TheMoneyCardsTypeFollowsTheWindowWidth)
{
    // Only the total grows, to a number too wide for a card at 400 pixels but not at 1280.
    QByteArray answer = kPurchase;
    answer.replace(R"("totalAmount":150.5,)", R"("totalAmount":98765432.5,)");
    backend.on("GET", "/stock-purchases/:id", FakeResponse::json(answer));
    // 640 and 639 stand on either side of the step: the larger type still holds at 640 and the
    // smaller begins one pixel below.
    const struct
    {
        int width;
        int label, amount;
    } cases[] = {{1280, 12, 28}, {640, 12, 28}, {639, 10, 20}, {400, 10, 20}};
    openDetail();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        resizeAndSettle(c.width, 800);
        // The amount's font size shows that the page has reacted to the new width. Measuring
        // before that could read the layout of the previous case.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                auto *total = find<PurchaseMoneyCard>("purchaseTotal");
                return total && total->amount()->font().pixelSize() == c.amount;
            },
            3000));
        waitForSettledLayout(*root);
        QList<int> widths;
        for (const char *name : {"purchaseTotal", "purchasePaid", "purchaseDue"}) {
            auto *card = find<PurchaseMoneyCard>(name);
            widths << card->width();
            EXPECT_EQ(card->caption()->font().pixelSize(), c.label) << name;
            EXPECT_EQ(card->amount()->font().pixelSize(), c.amount) << name;
            // Comparing the whole list of child widgets proves that the card holds nothing besides
            // its caption and amount, in that order.
            const QList<QWidget *> parts = card->findChildren<QWidget *>();
            EXPECT_EQ(parts, (QList<QWidget *>{card->caption(), card->amount()})) << name;
        }
        // A row width that does not divide by three leaves a pixel over, so the cards may differ
        // by one.
        EXPECT_LE(std::abs(widths[0] - widths[2]), 1);
        EXPECT_LE(std::abs(widths[1] - widths[2]), 1);
        // The scale is checked only at the two ends, shrunk at 400 and full size at 1280; the
        // widths between are left open.
        const double scale = find<PurchaseMoneyCard>("purchaseTotal")->amount()->textScale();
        if (c.width == 400) {
            EXPECT_LT(scale, 1.0);
        } else if (c.width == 1280) {
            EXPECT_EQ(scale, 1.0);
        }
    }
}

TEST_F(PurchaseDetailScreenTest, ThePageTellsInvoiceLinesPaidAndNotesAndLeadsToTheSupplier)
{
    openDetail();
    EXPECT_TRUE(find<QLabel>("pageSubtitle")->text().endsWith(QStringLiteral(" · #INV-7")))
        << find<QLabel>("pageSubtitle")->text().toStdString();
    const QList<StatMeter *> bars =
        root->findChildren<StatMeter *>(QStringLiteral("purchaseItemPaidBar"));
    ASSERT_EQ(bars.size(), 2);
    // i1 has 50 of its 90 paid, a fraction of about 0.556, and i2 has nothing paid. The quotient
    // is compared with a tolerance, while the zero must be exact.
    EXPECT_NEAR(bars[0]->fraction(), 50.0 / 90.0, 1e-9);
    EXPECT_EQ(bars[1]->fraction(), 0.0);
    // One thin line between two lines, and between two payments.
    EXPECT_EQ(root->findChildren<QFrame *>(QStringLiteral("purchaseRowDivider")).size(), 2);
    QStringList labels;
    for (const char *card : {"purchaseTotal", "purchasePaid", "purchaseDue"})
        labels << find<QWidget>(card)->findChild<ElidedLabel *>()->text();
    EXPECT_EQ(labels, QStringList({QStringLiteral("GRAND TOTAL"), QStringLiteral("PAID"),
                                   QStringLiteral("DUE")}));
    // pay-today has no notes and gets no label, so the single match belongs to pay-old. Its text
    // is shown within quotation marks.
    const QList<QLabel *> notes =
        root->findChildren<QLabel *>(QStringLiteral("purchasePaymentNotes"));
    ASSERT_EQ(notes.size(), 1) << "only the payment that has notes";
    EXPECT_EQ(notes[0]->text(), QStringLiteral("\"Paid at the door\""));

    // An empty supplier is enough here, because only the address the click leads to is checked.
    backend.on("GET", "/suppliers/:id", FakeResponse::json("{}"));
    click("purchaseVendorLink");
    // The way back travels in the address with its slashes encoded: %2Fpurchases%2Fp1 stands for
    // /purchases/p1.
    EXPECT_EQ(location(), QStringLiteral("/suppliers/s-1?returnTo=%2Fpurchases%2Fp1"));
}

// Where the page's actions stand and how large its title is on a phone, a tablet and a desk; the
// open page follows the window across each step.
TEST_F(PurchaseDetailScreenTest, TheActionsAndTheTitleFollowTheWindowWidth)
{
    // The last case shrinks the window from 1000 to 639, so the actions must also find their way
    // back out of the header into a row of their own, not only move into it.
    const struct
    {
        int width;
        int titleSize;
        bool ownRow;
    } cases[] = {{400, 20, true}, {700, 24, false}, {1000, 30, false}, {639, 20, true}};
    // Positions are taken relative to the root window, which keeps them comparable even when the
    // widgets have different parents.
    const auto x = [&](const char *name) {
        return find<QWidget>(name)->mapTo(root.get(), QPoint()).x();
    };
    openDetail();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        resizeAndSettle(c.width, 800);
        const bool sized = QTest::qWaitFor(
            [&] {
                auto *link = find<QWidget>("purchaseVendorLink");
                return link && link->font().pixelSize() == c.titleSize;
            },
            3000);
        ASSERT_TRUE(sized) << root->width() << " "
                           << find<QWidget>("purchaseVendorLink")->font().pixelSize();
        waitForSettledLayout(*root);
        // Walks up from the actions through their parents; they are in the header when one of
        // these is named pageHeader.
        bool inHeader = false;
        for (QWidget *up = find<QWidget>("purchaseActions"); up; up = up->parentWidget())
            inHeader = inHeader || up->objectName() == u"pageHeader";
        EXPECT_EQ(inHeader, !c.ownRow);
        // The status changes sides: on a phone it comes after edit and delete, in the header it
        // comes before them.
        if (c.ownRow) {
            EXPECT_LT(x("purchaseEdit"), x("purchaseDelete"));
            EXPECT_LT(x("purchaseDelete"), x("purchaseStatus"));
        } else {
            EXPECT_LT(x("purchaseStatus"), x("purchaseEdit"));
            EXPECT_LT(x("purchaseEdit"), x("purchaseDelete"));
        }
    }

    // A title that is not a link has the same sizes.
    UserInfo who = *context().auth->user();
    // A cashier gets no vendor link, so the page is left and opened again to show the name in the
    // plain title label.
    who.setRoles({Role::cashier});
    context().auth->updateUser(who);
    app().router().go(QStringLiteral("/purchases"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !root->findChild<PurchaseDetailScreen *>(); }, 5000));
    openDetail();
    EXPECT_EQ(find<QLabel>("pageTitle")->font().pixelSize(), 30);
}

// The names are fetched with the page, handed to the dialog as they stand, and fetched again
// only after a saved edit.
TEST_F(PurchaseDetailScreenTest, VendorNamesAreFetchedWithThePageAndAfterASavedEdit)
{
    // Counts the vendor requests the backend has recorded so far, failed ones included, so the
    // numbers below are totals since the start of the test.
    const auto vendorFetches = [&] {
        return backend.requestsTo("GET", "/stock-purchases/vendors").size();
    };
    openDetail();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vendorFetches() == 1; }, 5000));

    click("purchaseEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("editVendor"); }, 5000));
    EXPECT_EQ(knownVendors(), 2);
    // Escape closes the dialog without saving, and the missing save button is the sign that it is
    // gone.
    QTest::keyClick(find<QWidget>("editInvoice"), Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find("editSave"); }, 3000));
    EXPECT_EQ(vendorFetches(), 1) << "closing without saving fetches nothing";
    // The purchase is not read again either; the one request is from opening the page.
    EXPECT_EQ(backend.requestsTo("GET", "/stock-purchases/p1").size(), 1);

    // The fetch after a saved edit fails: the dialog keeps the names it had.
    backend.fault(
        "GET", "/stock-purchases/vendors",
        Fault::answer(FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("Down"))));
    backend.on("PUT", "/stock-purchases/:id", FakeResponse::json("null"));
    click("purchaseEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("editSave"); }, 5000));
    click("editSave");
    // Waits for the failure itself, so that the dialog is opened only after the fetch had its
    // chance to spoil the names.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return backend.faultsApplied("GET", "/stock-purchases/vendors") == 1; }, 5000));
    // One request from opening the page and one from the reload after the save.
    EXPECT_EQ(backend.requestsTo("GET", "/stock-purchases/p1").size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("purchaseEdit"); }, 5000));
    click("purchaseEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("editSave"); }, 5000));
    // Both names are still there, so a failed fetch does not empty the list that an earlier one
    // filled.
    EXPECT_EQ(knownVendors(), 2);
}

// The vendor field suggests the known names while it has the focus, and only then.
TEST_F(PurchaseDetailScreenTest, TheVendorFieldSuggestsKnownNamesWhileFocused)
{
    openDetail();
    click("purchaseEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<VendorCombobox>("vendorCombobox"); }, 5000));
    auto *vendor = find<VendorCombobox>("vendorCombobox");
    QLineEdit *field = vendor->field();
    EXPECT_FALSE(field->actions().isEmpty()) << "the supplier icon";
    // Qt gives the keyboard focus only to widgets of the active window, so the dialog's window is
    // made active before focus is tested.
    QApplication::setActiveWindow(field->window());
    // The focus is first put on another field, which gives a known start whatever the dialog
    // focuses when it opens.
    find<QWidget>("editInvoice")->setFocus();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vendor->isPanelShown(); }, 3000))
        << "not while another field has the focus";
    field->clear();
    field->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vendor->isPanelShown(); }, 3000));
    EXPECT_EQ(vendor->suggestions(), QStringList({"Fresh Farm", "Green Valley"}))
        << "all known names while empty";
    // The match ignores case, so GREEN finds Green Valley. "farm " finds nothing because no name
    // has a blank after Farm.
    const struct
    {
        const char *typed;
        QStringList shown;
    } cases[] = {{"GREEN", {"Green Valley"}},
                 {"farm ", {}}, // a trailing blank is kept
                 {"zzz", {}}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        field->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(vendor->suggestions(), c.shown);
        // With no suggestion left, the panel hides even though the field keeps the focus.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return vendor->isPanelShown() == !c.shown.isEmpty(); }, 3000));
    }
    EXPECT_EQ(field->text(), QStringLiteral("zzz")) << "a name no vendor holds stays typed";

    // "val" stands inside Green Valley and not at its start, so a name is matched anywhere in its
    // text.
    field->setText(QStringLiteral("val"));
    auto *panel = find<QListWidget>("vendorSuggestions");
    ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isVisible() && panel->count() == 1; }, 3000));
    // visualItemRect() answers in the viewport's coordinates, and the viewport is also what
    // receives the mouse events of a list, so the click goes there and not to the list itself.
    const QRect row = panel->visualItemRect(panel->item(0));
    QTest::mouseClick(panel->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(field->text(), QStringLiteral("Green Valley"));
    EXPECT_FALSE(field->hasFocus()) << "choosing takes the focus away";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !vendor->isPanelShown(); }, 3000));

    // The suggestions as they show under the field, in each language.
    const auto openSuggestions = [&] {
        // May run again while the dialog is still open, so it closes that one first and starts
        // from a fresh dialog each time.
        if (find("editSave"))
            QTest::keyClick(find<QWidget>("editInvoice"), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("editSave"); }, 3000));
        click("purchaseEdit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("editSave"); }, 5000));
        // The field is looked up again because the dialog was closed and reopened, and a pointer
        // kept from before might no longer be valid.
        QLineEdit *shown = find<VendorCombobox>("vendorCombobox")->field();
        QApplication::setActiveWindow(shown->window());
        shown->clear();
        shown->setFocus();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return find<VendorCombobox>("vendorCombobox")->isPanelShown(); }, 3000));
    };
    openSuggestions();
    savePictures(QStringLiteral("purchase-edit-vendor"), openSuggestions);
}

TEST_F(PurchaseDetailScreenTest, AFailedQuietReloadPutsTheErrorAndItsRetryInThePurchasesPlace)
{
    // The page first loads well, so the failure below hits a page that already shows a purchase.
    PurchaseDetailScreen &screen = openDetail();
    // The fault applies once, so the click on retry gets the normal answer again.
    backend.fault(
        "GET", "/stock-purchases/:id",
        Fault::answer(FakeResponse::error(500, QStringLiteral("X"), QStringLiteral("Down")))
            .once());
    context().api->cache().clear();
    QCoro::waitFor(screen.load(true));
    // The purchase is dropped and not left standing beside the error, so nothing can be paid from
    // data that could not be refreshed.
    EXPECT_FALSE(screen.purchase());
    EXPECT_FALSE(find("purchaseRecordPayment"));
    ASSERT_TRUE(find("queryErrorRetry"));
    click("queryErrorRetry");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("purchaseRecordPayment"); }, 5000));
}

TEST_F(PurchaseDetailScreenTest, AnOlderAnswerNeverReplacesTheLoadThatStartedLast)
{
    PurchaseDetailScreen &screen = openDetail();
    // The held request carries the original purchase as its answer. Released later, it arrives
    // after the newer answer with the older vendor name.
    Fault stale = Fault::hanging().once();
    stale.response = FakeResponse::json(kPurchase);
    backend.fault("GET", "/stock-purchases/:id", stale);
    QByteArray renamed = kPurchase;
    renamed.replace("Fresh Farm", "Green Valley");
    backend.on("GET", "/stock-purchases/:id", FakeResponse::json(renamed));
    context().api->cache().clear();
    QCoro::Task<> older = screen.load(true);
    // The older load must have reached the backend and used up the fault before the second one
    // starts; otherwise the newer load could be the one that hangs.
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000));
    context().api->cache().clear();
    QCoro::waitFor(screen.load());
    EXPECT_EQ(screen.purchase()->vendorName, QStringLiteral("Green Valley"));

    // Now the older answer arrives last. Its load has to finish without touching the name and
    // without leaving the page marked as loading.
    backend.releaseHung();
    QCoro::waitFor(older);
    EXPECT_EQ(screen.purchase()->vendorName, QStringLiteral("Green Valley"));
    EXPECT_FALSE(screen.loading());
}

TEST_F(PurchaseDetailScreenTest, APaymentSpreadOverLinesPaysTheSumOfItsCents)
{
    PurchasePaymentScreen &screen = openPayment();
    // The field starts with the whole due, 150.5 - 50, written without a trailing zero.
    EXPECT_EQ(find<QLineEdit>("paymentAmount")->text(), QStringLiteral("100.5"))
        << "the shortest text of the due";
    click("payByProduct");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("allocation_i1"); }, 3000));
    EXPECT_TRUE(find<QLabel>("allocationHint"));
    EXPECT_EQ(find<QWidget>("allocationList")
                  ->findChildren<QFrame *>(QStringLiteral("purchaseRowDivider"))
                  .size(),
              1)
        << "a line between the two lines, none before the first";
    EXPECT_FALSE(find("paymentSubmit")->isEnabled()) << "nothing allocated yet";
    // i1 owes 40, so a single cent more shows the error on the line and blocks the payment.
    type("allocation_i1", QStringLiteral("40.01"));
    EXPECT_TRUE(find<QLabel>("allocationError_i1")->isVisible()) << "more than the line owes";
    EXPECT_FALSE(find("paymentSubmit")->isEnabled());
    type("allocation_i1", QStringLiteral("10.25"));
    EXPECT_FALSE(find<QLabel>("allocationError_i1")->isVisible());
    EXPECT_TRUE(find("paymentSubmit")->isEnabled());
    // These use insert() directly so the field is not cleared in between: if any part of "-5" or
    // "1,5" were kept, it would still be there at the check.
    find<QLineEdit>("allocation_i2")->insert(QStringLiteral("-5"));
    find<QLineEdit>("allocation_i2")->insert(QStringLiteral("1,5"));
    EXPECT_EQ(find<QLineEdit>("allocation_i2")->text(), QString()) << "refused, not stripped";
    find<QLineEdit>("allocation_i2")->insert(QStringLiteral("5.123"));
    EXPECT_EQ(find<QLineEdit>("allocation_i2")->text(), QString()) << "at most two decimals";
    type("allocation_i2", QStringLiteral("5"));
    // 10.25 + 5 = 15.25, the same number the request must carry as its amount.
    EXPECT_EQ(screen.allocation()->allocatedTotal(), 15.25);

    backend.on("POST", "/stock-purchases/:id/payments", FakeResponse::json("null"));
    click("paymentSubmit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases/p1"; }, 5000));
    const auto sent = backend.requestsTo("POST", "/stock-purchases/p1/payments");
    ASSERT_EQ(sent.size(), 1);
    // Only the start of the body is compared because the sync id after it is not fixed. The lines
    // come in the purchase's order, and the whole amount 5 is written as 5.0.
    EXPECT_TRUE(sent[0].body.startsWith(
        R"({"amount":15.25,"paymentMethod":"CASH","allocations":[{"purchaseItemId":"i1","amount":10.25},{"purchaseItemId":"i2","amount":5.0}],"offlineSyncId":")"))
        << sent[0].body.toStdString();
}

TEST_F(PurchaseDetailScreenTest, APaymentWithoutAnAnswerLocksTheFormUntilItIsSentAgain)
{
    PurchasePaymentScreen &screen = openPayment();
    type("paymentAmount", QStringLiteral("40"));
    // The fault takes precedence over the route until it is cleared, even though the route is
    // registered after it.
    backend.fault("POST", "/stock-purchases/:id/payments", Fault::dropped());
    backend.on("POST", "/stock-purchases/:id/payments", FakeResponse::json("null"));
    click("paymentSubmit");
    // Without an answer nobody knows whether the payment was booked, so the form locks its amount
    // and method: what is sent next has to be the same payment.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.inputsLocked(); }, 10000));
    EXPECT_FALSE(find<QWidget>("paymentAmount")->isEnabled());
    EXPECT_FALSE(find<QWidget>("paymentMethodGrid")->isEnabled());
    EXPECT_TRUE(find<QLabel>("paymentUnconfirmed"));

    backend.clearFaults();
    click("paymentSubmit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases/p1"; }, 5000));
    const auto sent = backend.requestsTo("POST", "/stock-purchases/p1/payments");
    // The number of attempts is not fixed, so the test asks for at least two and compares the
    // first with the last. Equal bodies mean an equal amount, method and sync id.
    ASSERT_GE(sent.size(), 2);
    EXPECT_EQ(sent.first().body, sent.last().body) << "the same payment with the same sync id";
}

// The first payment reached the backend but its answer was lost; the page read again shows the
// smaller due, and the rest paid now is a payment of its own.
TEST_F(PurchaseDetailScreenTest, APaymentAfterTheReloadThatUnlockedTheFormIsANewRecord)
{
    PurchasePaymentScreen &screen = openPayment();
    type("paymentAmount", QStringLiteral("40"));
    backend.fault("POST", "/stock-purchases/:id/payments", Fault::dropped());
    click("paymentSubmit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.inputsLocked(); }, 10000));
    // Kept from before the reload, to tell afterwards which payment carried which id.
    const QString unanswered = screen.offlineSyncId();

    backend.clearFaults();
    // The backend answers with the same purchase as before, so here it is the reload itself that
    // unlocks the form and brings a new sync id, not a changed amount.
    context().api->cache().clear();
    QCoro::waitFor(screen.load(true));
    ASSERT_FALSE(screen.inputsLocked());
    EXPECT_NE(screen.offlineSyncId(), unanswered);
    backend.on("POST", "/stock-purchases/:id/payments", FakeResponse::json("null"));
    type("paymentAmount", QStringLiteral("60"));
    click("paymentSubmit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases/p1"; }, 5000));
    const auto sent = backend.requestsTo("POST", "/stock-purchases/p1/payments");
    ASSERT_GE(sent.size(), 2);
    // The first request carries the old id and the last one must not: 60 under the id of the
    // unanswered 40 would pass for a repeat of that payment.
    EXPECT_TRUE(sent.first().body.contains(unanswered.toUtf8()));
    EXPECT_FALSE(sent.last().body.contains(unanswered.toUtf8())) << sent.last().body.toStdString();
}

TEST_F(PurchaseDetailScreenTest, ThePaymentsSecondCardHoldsTotalsMethodsNotesThenTheSend)
{
    openPayment();
    auto *amount = find<QWidget>("paymentAmountCard");
    auto *pay = find<QWidget>("paymentPayCard");
    ASSERT_TRUE(amount && pay);
    EXPECT_LT(amount->y(), pay->y());
    QList<int> tops;
    for (const char *name : {"paymentPayingNow", "paymentRemaining", "paymentMethodGrid",
                             "paymentNotes", "paymentSubmit"}) {
        // Each part is checked to lie within the second card before its position is read, since
        // the position is measured relative to that card.
        QWidget *part = find<QWidget>(name);
        ASSERT_TRUE(part && pay->isAncestorOf(part)) << name;
        tops.append(part->mapTo(pay, QPoint()).y());
    }
    // Equal positions pass as well, so parts may stand side by side as long as none comes above an
    // earlier one.
    EXPECT_TRUE(std::is_sorted(tops.begin(), tops.end())) << "in the order of the card";
    // The shop's market (India) lets a purchase be paid in parts.
    EXPECT_TRUE(find("payMethod_SPLIT")) << "every way a purchase can be paid";
}

TEST_F(PurchaseDetailScreenTest, ABlankFieldIsLeftOutAndAnUntouchedDateKeepsItsTime)
{
    openDetail();
    backend.on("PUT", "/stock-purchases/:id", FakeResponse::json("null"));
    click("purchaseEdit");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QPlainTextEdit>("editNotes"); }, 5000));
    // The backend keeps what it has for a field left blank.
    find<QPlainTextEdit>("editNotes")->clear();
    // A vendor made of blanks counts as blank too, and the invoice number loses the blanks around
    // it.
    find<VendorCombobox>("vendorCombobox")->field()->setText(QStringLiteral("   "));
    find<QLineEdit>("editInvoice")->setText(QStringLiteral(" INV-8 "));
    click("editSave");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !find<QPlainTextEdit>("editNotes"); }, 5000));
    const auto sent = backend.requestsTo("PUT", "/stock-purchases/p1");
    ASSERT_EQ(sent.size(), 1);
    // The whole body is compared, so an extra field would fail the test. Vendor and notes are
    // absent, and the date goes back exactly as the purchase gave it.
    EXPECT_EQ(sent[0].body, R"({"invoiceNumber":"INV-8","purchaseDate":"2024-12-31"})");
}

TEST_F(PurchaseDetailScreenTest, Pictures)
{
    openDetail();
    savePictures(QStringLiteral("purchase-detail"));
    // Can be run repeatedly: a dialog still open is closed first, so each picture starts from a
    // freshly opened one.
    const auto openEdit = [&] {
        if (find("editSave"))
            QTest::keyClick(find<QWidget>("editInvoice"), Qt::Key_Escape);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find("editSave"); }, 3000));
        click("purchaseEdit");
        ASSERT_TRUE(QTest::qWaitFor([&] { return find("editSave"); }, 5000));
    };
    openEdit();
    savePictures(QStringLiteral("purchase-edit"), openEdit);
}

TEST_F(PurchaseDetailScreenTest, PaymentPictures)
{
    openPayment();
    click("payByProduct");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLineEdit>("allocation_i1"); }, 3000));
    // i1 owes 40, so 45 puts the line's error into the picture.
    type("allocation_i1", QStringLiteral("45"));
    savePictures(QStringLiteral("purchase-payment-lines"));
}

} // namespace
