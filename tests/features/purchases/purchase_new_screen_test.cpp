/*
 * Works the new-purchase screen through its widgets, with a fake backend behind it, and reads the
 * results from the widgets, the provider and the recorded requests. The helpers open the form once
 * its supplier book is there, pick products, and address line fields by index, which they turn
 * into the line's serial. New lines go on top, so index 0 is the newest. The tests cover the
 * amounts and the body sent, saving while the backend drops requests, the layout at the widths
 * where it changes, and the notices of the vendor card.
 */
#include "features/purchases/screens/purchase_new_screen.h"

#include "core/i18n/translator.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/pending_record_list.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "support/applied_sales.h"
#include "support/catalog_products.h"
#include "support/test_output.h"

#include "purchase_screens_fixture.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

class PurchaseNewScreenTest : public PurchaseScreensTest
{
protected:
    PurchaseNewScreenTest()
    {
        JsonArray products;
        for (const Product &product : {tillProduct("p1", "Basmati Rice 5 kg", "890001", 90, 12),
                                       tillProduct("p2", "Red Lentils 1 kg", "890002", 120, 4)})
            products.append(product.toJson());
        const JsonObject page{
            {"changed", products},
            {"deletedIds", JsonArray()},
            {"cursor", JsonObject{{"updatedAt", "2025-01-01T00:00:00Z"}, {"id", "c"}}},
            {"hasMore", false}};
        backend.on("GET", "/products/sync", FakeResponse::json(toJsonBytes(page)));
        backend.on("GET", "/suppliers",
                   FakeResponse::json(R"([{"id":"s-1","name":"Fresh Farm","outstanding":0}])"));
        backend.on("GET", "/stock-purchases/vendors", FakeResponse::json(R"(["Fresh Farm"])"));
        backend.on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json("null"));
    }

    // Waits for the supplier book, since whether a typed vendor is known or new is decided against
    // it; a test acting earlier could see a known supplier treated as new.
    PurchaseNewScreen &openForm(int width = kDesktopWidth)
    {
        PurchaseNewScreen &screen =
            openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"), width);
        if (!QTest::qWaitFor([&] { return !screen.provider().suppliers().isEmpty(); }, 5000))
            throw std::runtime_error("no supplier book");
        return screen;
    }

    // Adds one product through the picker. It returns once the picker has gone, so the next pick
    // cannot find a widget of the last one. A failed ASSERT ends this helper alone and the test
    // goes on.
    void pick(const char *trigger, const char *product)
    {
        click(trigger);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return find(product) && find(product)->isVisible(); }, 5000))
            << product;
        click(product);
        click("pickerAddSelected");
        // The picker closes with the pick, and goes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !find(product); }, 5000)) << product;
    }

    QLineEdit *field(const QString &name) { return root->findChild<QLineEdit *>(name); }

    // insert passes the field's validator, as typing does and setText does not. That is what lets
    // a test see input refused: the old text, or an empty field, is left standing.
    void type(QLineEdit *edit, const QString &text)
    {
        ASSERT_TRUE(edit);
        edit->selectAll();
        edit->insert(text);
        QCoreApplication::processEvents();
    }

    // The name has to be worked out again after a line is added or removed, because the same index
    // may then mean another serial.
    QString lineName(const char *prefix, int line)
    {
        const int serial = screen().provider().lines().at(line).serial;
        return QString::fromLatin1(prefix) + QString::number(serial);
    }

    PurchaseNewScreen &screen() { return *root->findChild<PurchaseNewScreen *>(); }
};

TEST_F(PurchaseNewScreenTest, APartlyPaidPurchaseOfTwoLinkedLinesIsRecordedToTheCent)
{
    PurchaseNewScreen &form = openForm();
    EXPECT_FALSE(find("purchaseSave")->isEnabled()) << "nothing to save yet";
    EXPECT_EQ(find<QLabel>("purchaseNoItemsHint")->text(),
              QStringLiteral("Add items to save purchase"));
    // Every way the shop's market (India) pays a purchase, paying in parts included.
    EXPECT_TRUE(find("payMethod_SPLIT"));
    // Case and spacing are ignored in the match, and the name takes the spelling of the supplier
    // book.
    chooseSupplier(QStringLiteral("  fresh   farm "));
    EXPECT_EQ(form.provider().vendorName(), QStringLiteral("Fresh Farm"))
        << "the same supplier, however written";
    EXPECT_FALSE(form.provider().isNewSupplier());
    pick("purchaseAddItem", "pickProduct_p1");
    ASSERT_EQ(form.provider().lines().size(), 1) << "the lone empty line is taken";
    EXPECT_EQ(field(lineName("lineCost_", 0))->text(), QStringLiteral("45"))
        << "the product's real cost";
    type(field(lineName("lineQuantity_", 0)), QStringLiteral("2.5"));
    // The second product goes on top: from here index 0 is p2, and p1 with its 2.5 is index 1.
    pick("purchaseAddItem", "pickProduct_p2");
    EXPECT_FALSE(find("pickProduct_p1")) << "the picker is closed";
    ASSERT_EQ(form.provider().lines().size(), 2);
    type(field(lineName("lineQuantity_", 0)), QStringLiteral("3"));
    // 33.335 has three decimals, so the field keeps the 60 that came with the product.
    type(field(lineName("lineCost_", 0)), QStringLiteral("33.335"));
    EXPECT_EQ(field(lineName("lineCost_", 0))->text(), QStringLiteral("60"))
        << "a third decimal of money is refused";
    type(field(lineName("lineCost_", 0)), QStringLiteral("33.33"));
    // 2.5 × 45 = 112.5 and 3 × 33.33 = 99.99. The comparison is exact, so a sum with
    // floating-point residue would fail.
    EXPECT_EQ(form.provider().grandTotal(), 212.49) << "112.5 and 99.99";

    click("payStatus_PARTIAL");
    // A comma is not accepted in the amount, so the field stays empty rather than reading 1 or 15.
    type(field(QStringLiteral("purchasePaidAmount")), QStringLiteral("1,5"));
    EXPECT_EQ(field(QStringLiteral("purchasePaidAmount"))->text(), QString());
    type(field(QStringLiteral("purchasePaidAmount")), QStringLiteral("100"));
    click("purchaseSave");
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases"; }, 5000));
    ASSERT_EQ(outbox.applied().size(), 1);
    const auto sent = backend.requestsTo("POST", QStringLiteral("/stock-purchases"));
    ASSERT_FALSE(sent.isEmpty());
    const JsonObject body = parseJson(sent.last().body).toMap();
    EXPECT_EQ(body.value(QStringLiteral("vendorName")).toString(), QStringLiteral("Fresh Farm"));
    EXPECT_EQ(body.value(QStringLiteral("paymentStatus")).toString(), QStringLiteral("PARTIAL"));
    EXPECT_EQ(body.value(QStringLiteral("paidAmount")).toDouble(), 100);
    EXPECT_EQ(body.value(QStringLiteral("totalAmount")).toDouble(), 212.49);
    // True because the cost of p2 was changed from 60 to 33.33; a cost left as it came gives
    // false, as the last test shows.
    EXPECT_TRUE(body.value(QStringLiteral("updateCostPrice")).toBool());
    const JsonArray items = body.value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), 2);
    // The items are sent in screen order, newest first: p2, then p1 with its 2.5.
    EXPECT_EQ(items.at(0).toMap().value(QStringLiteral("productId")).toString(),
              QStringLiteral("p2"));
    EXPECT_EQ(items.at(1).toMap().value(QStringLiteral("quantity")).toDouble(), 2.5);
}

// One unit at 45 makes the total 45, and a part payment of 45 is no part, so buildBody refuses it.
TEST_F(PurchaseNewScreenTest, APartThatRoundsToTheWholeIsRefusedAndANewSupplierGivesAPhone)
{
    PurchaseNewScreen &form = openForm();
    chooseSupplier(QStringLiteral("Karim Traders"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form.provider().isNewSupplier(); }, 3000));
    EXPECT_TRUE(field(QStringLiteral("purchaseVendorPhone")));
    pick("purchaseAddItem", "pickProduct_p1");
    type(field(lineName("lineQuantity_", 0)), QStringLiteral("1"));
    click("payStatus_PARTIAL");
    type(field(QStringLiteral("purchasePaidAmount")), QStringLiteral("45"));
    // buildBody gives either the JSON to send or a translation key saying what is wrong, so the
    // type held tells success from refusal.
    const auto body = form.provider().buildBody();
    ASSERT_TRUE(std::holds_alternative<QString>(body));
    EXPECT_EQ(std::get<QString>(body), QStringLiteral("purchases.partialAmountInvalid"));
}

// The form closes as after a normal save although the request is dropped: the purchase waits in
// the outbox, the list shows it as pending, and a later drain sends it.
TEST_F(PurchaseNewScreenTest, APurchaseQueuedOfflineIsSentWhenTheBackendAnswers)
{
    backend.fault("POST", QStringLiteral("/stock-purchases"), fake::Fault::dropped());
    openForm();
    pick("purchaseAddItem", "pickProduct_p2");
    type(field(lineName("lineQuantity_", 0)), QStringLiteral("4"));
    click("purchaseSave");
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases"; }, 5000));
    EXPECT_TRUE(outbox.applied().isEmpty());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            auto *pending =
                root->findChild<PendingRecordList *>(QStringLiteral("purchasesPending"));
            return pending && pending->shownIds().size() == 1;
        },
        5000))
        << "the list shows the purchase waiting";
    // The count is of lines, not units: four of one product read as 1.
    EXPECT_EQ(find<QLabel>("pendingItemCount")->text(), QStringLiteral("1 items"));
    // The fault must go and the clock must move on before draining; otherwise the resend would
    // fail again or still be held back by the pause.
    backend.clearFaults();
    clock.advance(std::chrono::seconds(10)); // past the retry pause
    QCoro::waitFor(context().syncEngine->drain());
    ASSERT_TRUE(waitForApplied(outbox, *context().syncEngine, 1));
}

TEST_F(PurchaseNewScreenTest, BelowTheMediumWidthTheCameraTogglesAndInvoiceAndDateStack)
{
    openForm();
    // 640 and 639 pin the border to the pixel; 400 is well below it.
    const struct
    {
        int width;
        bool narrow;
    } cases[] = {{640, false}, {639, true}, {400, true}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.width);
        resizeAndSettle(each.width, 860);
        QWidget *toggle = find<QWidget>("purchaseScannerToggle");
        EXPECT_EQ(toggle && toggle->isVisible(), each.narrow);
        const QRect invoice = find<QWidget>("purchaseInvoice")->geometry();
        const QRect date = find<QWidget>("purchaseDate")->geometry();
        if (each.narrow) {
            EXPECT_GE(date.top(), invoice.bottom() + 24) << "stacked, 24 apart at least";
            EXPECT_EQ(date.left(), invoice.left());
            EXPECT_EQ(date.width(), invoice.width());
        } else {
            EXPECT_TRUE(date.top() < invoice.bottom() && date.bottom() > invoice.top())
                << "side by side";
            EXPECT_NEAR(date.width(), invoice.width(), 1);
        }
    }
}

// ar is in the list to show that a language other than Bengali gets the English date, even on a
// right-to-left page.
TEST_F(PurchaseNewScreenTest, ThePurchaseDayIsWrittenInBengaliForBengaliAndElseInEnglish)
{
    openForm();
    const QDate day = QDate::fromString(
        root->findChild<PurchaseNewScreen *>()->provider().purchaseDate(), Qt::ISODate);
    ASSERT_TRUE(day.isValid());
    for (const char *language : {"ar", "bn", "en"}) {
        SCOPED_TRACE(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        const QLocale written(language == QLatin1String("bn") ? QLocale::Bengali
                                                              : QLocale::English);
        // U+2066 opens a left-to-right isolate and U+2069 closes it, so the day, month and year
        // keep their order inside Arabic text.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Isolated from the page's direction.
                return find("purchaseDate")->text() ==
                       QChar(0x2066) + written.toString(day, QStringLiteral("d MMM yyyy")) +
                           QChar(0x2069);
            },
            3000))
            << find("purchaseDate")->text().toStdString();
    }
}

TEST_F(PurchaseNewScreenTest, TheStatusButtonsStandStackedFromALargeWindowAndSideBySideBelow)
{
    openForm();
    // 1024 and 1023 sit on either side of the border: the buttons are 48 high when stacked, 56
    // when side by side.
    const struct
    {
        int width;
        bool stacked;
        int height;
    } cases[] = {{1280, true, 48}, {1024, true, 48}, {1023, false, 56}, {400, false, 56}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.width);
        resizeAndSettle(each.width, 860);
        QList<QRect> boxes;
        for (const char *name : {"payStatus_PAID", "payStatus_PARTIAL", "payStatus_UNPAID"}) {
            QWidget *button = find<QWidget>(name);
            ASSERT_TRUE(button && button->isVisible()) << name;
            boxes << QRect(button->mapTo(root.get(), QPoint()), button->size());
        }
        for (int at = 1; at < boxes.size(); ++at) {
            const QRect &before = boxes[at - 1];
            const QRect &next = boxes[at];
            EXPECT_EQ(next.height(), each.height);
            if (each.stacked) {
                EXPECT_EQ(next.left(), before.left());
                // bottom() is the last pixel inside a QRect, top + height - 1. A button 48 high at
                // 0 has its bottom at 47, and with 1 to step outside and a gap of 8 the next
                // begins at 56.
                EXPECT_EQ(next.top(), before.bottom() + 1 + 8);
            } else {
                EXPECT_EQ(next.top(), before.top());
                EXPECT_EQ(next.left(), before.right() + 1 + 8);
                EXPECT_NEAR(next.width(), before.width(), 1);
            }
        }
    }
    // Tapped again, the chosen status stays chosen.
    click("payStatus_PARTIAL");
    EXPECT_TRUE(find<QWidget>("purchaseStatusButtons")
                    ->grab()
                    .save(outputPath(QStringLiteral("purchase-status-buttons-400.png"))));
    click("payStatus_PAID");
    click("payStatus_PAID");
    EXPECT_TRUE(find("payStatus_PAID")->isChecked());
    click("payStatus_UNPAID");
    EXPECT_FALSE(find("payStatus_PAID")->isChecked());
    EXPECT_TRUE(find("payStatus_UNPAID")->isChecked());
}

TEST_F(PurchaseNewScreenTest, LinesCountDownFromTheNewestAndOnlyASecondLineOffersRemove)
{
    PurchaseNewScreen &form = openForm();
    // The converted name is a temporary that lives to the end of the full expression, long enough
    // for find; its pointer must not be kept.
    const auto lineOf = [&](int index) {
        return find<QWidget>(lineName("purchaseLine_", index).toLatin1().constData());
    };
    const auto badgeOf = [&](int index) {
        for (auto *label : lineOf(index)->findChildren<QLabel *>()) {
            if (label->property("itemNumberBadge").toBool())
                return label->text();
        }
        return QString();
    };
    const auto removable = [&](int index) {
        auto *remove = find<QWidget>(lineName("lineRemove_", index).toLatin1().constData());
        return remove && remove->isVisible();
    };
    resizeAndSettle(1280, 860);
    EXPECT_TRUE(find<QLabel>("purchaseItemsHeading")->text().contains(u"(1)"));
    EXPECT_EQ(badgeOf(0), QStringLiteral("1"));
    EXPECT_FALSE(removable(0)) << "a lone line stays";
    EXPECT_FALSE(field(lineName("lineQuantity_", 0))) << "no fields before a product";
    EXPECT_LT(find<QWidget>("purchaseAddItem")->mapTo(root.get(), QPoint()).y(),
              lineOf(0)->mapTo(root.get(), QPoint()).y())
        << "the add button stands in the card's title row";

    // The first pick fills the empty line and the second adds one above, giving p2 with badge 2
    // over p1 with badge 1: the badge is the line count less the index.
    pick("purchaseAddItem", "pickProduct_p1");
    pick("purchaseAddItem", "pickProduct_p2");
    ASSERT_EQ(form.provider().lines().size(), 2);
    EXPECT_TRUE(find<QLabel>("purchaseItemsHeading")->text().contains(u"(2)"));
    EXPECT_EQ(badgeOf(0), QStringLiteral("2")) << "the newest line on top";
    EXPECT_EQ(badgeOf(1), QStringLiteral("1"));
    EXPECT_TRUE(removable(0) && removable(1));
    QStringList shown;
    for (auto *label : lineOf(1)->findChildren<QLabel *>())
        shown << label->text();
    EXPECT_TRUE(shown.contains(QStringLiteral("Stock: 12"))) << shown.join(u'|').toStdString();

    // Taking the top line away leaves p1, which becomes index 0 and is then a lone line without a
    // remove button.
    click(lineName("lineRemove_", 0).toLatin1().constData());
    ASSERT_EQ(form.provider().lines().size(), 1);
    EXPECT_FALSE(removable(0));
    EXPECT_EQ(badgeOf(0), QStringLiteral("1"));

    // The add button ends the items' title row, or wraps under the title where both do not fit.
    const auto boxOf = [&](const char *name) {
        QWidget *widget = find<QWidget>(name);
        return QRect(widget->mapTo(root.get(), QPoint()), widget->size());
    };
    for (const auto &[width, wrapped] : {std::pair{400, false}, std::pair{320, true}}) {
        SCOPED_TRACE(width);
        resizeAndSettle(width, 860);
        const QRect heading = boxOf("purchaseItemsHeading");
        const QRect add = boxOf("purchaseAddItem");
        // Wrapped, the button begins at least 12 clear pixels below the heading, the 1 making up
        // for bottom() being inclusive; otherwise it starts above the heading's end.
        if (wrapped)
            EXPECT_GE(add.top(), heading.bottom() + 1 + 12);
        else
            EXPECT_LT(add.top(), heading.bottom());
    }

    // From the large width the totals stand beside the lines, below it under them.
    const struct
    {
        int width;
        bool beside;
    } cases[] = {{1280, true}, {1024, true}, {1023, false}, {400, false}};
    for (const auto &each : cases) {
        SCOPED_TRACE(each.width);
        resizeAndSettle(each.width, 860);
        const QRect totals(find<QWidget>("purchaseTotals")->mapTo(root.get(), QPoint()),
                           find<QWidget>("purchaseTotals")->size());
        const QRect line(lineOf(0)->mapTo(root.get(), QPoint()), lineOf(0)->size());
        if (each.beside)
            EXPECT_GT(totals.left(), line.right());
        else
            EXPECT_GT(totals.top(), line.bottom());
    }
}

TEST_F(PurchaseNewScreenTest, ANewSupplierAndAKnownInvoiceShowTheirNoticesInTheVendorCard)
{
    // Replaces the fixture's null answer before the form opens, so the check finds a purchase with
    // this invoice number.
    backend.on("GET", "/stock-purchases/duplicate-invoice",
               FakeResponse::json(R"({"id":"b-9","invoiceNumber":"INV-7",)"
                                  R"("purchaseDate":"2024-12-31","totalAmount":1250})"));
    PurchaseNewScreen &form = openForm();
    // Set on the provider directly; a name that is not in the supplier book makes the phone field
    // appear.
    form.provider().setVendorName(QStringLiteral("Green Mill"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return field(QStringLiteral("purchaseVendorPhone")); }, 3000))
        << "a supplier the shop does not know yet asks for a phone";
    type(field(QStringLiteral("purchaseInvoice")), QStringLiteral("INV-7"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QLabel>("purchaseDuplicate"); }, 5000));
    const QString warning = find<QLabel>("purchaseDuplicate")->text();
    EXPECT_TRUE(warning.contains(u"INV-7") && warning.contains(u"1,250")) << warning.toStdString();
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        resizeAndSettle(400, 800);
        // The card is looked up again after the language change rather than held, since the screen
        // may rebuild its widgets then.
        ASSERT_TRUE(QTest::qWaitFor([&] { return find<QWidget>("purchaseVendorCard"); }, 3000));
        EXPECT_TRUE(find<QWidget>("purchaseVendorCard")
                        ->grab()
                        .save(outputPath(QStringLiteral("purchase-new-vendor-notices-400-%1.png")
                                             .arg(QString::fromLatin1(language)))));
    }
    context().translator->setLanguage(QStringLiteral("en"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QWidget>("purchaseOpenExisting"); }, 3000));
    click("purchaseOpenExisting");
    // The typed form asks before it is left.
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QWidget>("confirmationConfirm"); }, 3000));
    click("confirmationConfirm");
    // b-9 is the id from the duplicate answer: the notice leads to the earlier purchase, and the
    // new form is given up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == u"/purchases/b-9"; }, 5000))
        << location().toStdString();
}

TEST_F(PurchaseNewScreenTest, Pictures)
{
    openForm();
    chooseSupplier(QStringLiteral("Fresh Farm"));
    pick("purchaseAddItem", "pickProduct_p1");
    type(field(lineName("lineQuantity_", 0)), QStringLiteral("5"));
    type(field(lineName("lineCost_", 0)), QStringLiteral("40"));
    click("payStatus_PARTIAL");
    savePictures(QStringLiteral("purchase-new"));
    // The parts below the first screenful, whole.
    resizeAndSettle(400, 800);
    // grab paints a widget whole, even where it is scrolled out of view.
    for (const QString &part : {lineName("purchaseLine_", 0), QStringLiteral("purchaseTotals")})
        EXPECT_TRUE(root->findChild<QWidget *>(part)->grab().save(
            outputPath(QStringLiteral("purchase-new-part-%1-400.png").arg(part))));
}

// 0.125 needs three decimals while a cost field takes two, so comparing the shown text with the
// real cost would see a change nobody made. Left alone, the cost must not ask for an update of the
// product.
TEST_F(PurchaseNewScreenTest, ACostOfMoreThanTwoDecimalsLeftAsItWasChangesNoCostPrice)
{
    PurchaseNewScreen &form = openForm();
    Product saffron = tillProduct("p3", "Saffron 1 g", "890003", 0.2);
    saffron.costPrice = 0.125;
    // Handed straight to the provider, because p3 is not in the synced catalogue and the picker
    // could not offer it.
    form.provider().applyProduct(saffron, QStringLiteral("4"));
    const std::variant<JsonObject, QString> body = form.provider().buildBody();
    ASSERT_TRUE(std::holds_alternative<JsonObject>(body));
    EXPECT_FALSE(std::get<JsonObject>(body).value(QStringLiteral("updateCostPrice")).toBool());
}

} // namespace
