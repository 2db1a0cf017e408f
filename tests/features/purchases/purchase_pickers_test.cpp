/*
 * Drives the supplier and product pickers of the new-purchase form from the outside, by clicks and
 * key presses on widgets looked up by object name. The fixture's constructor registers replies
 * with a fake backend, and a test may register a route again to change what comes next. Helpers
 * then open the form and a picker, and the tests compare what the widgets show with what the
 * form's provider holds. Replies and sheets arrive through the event loop, so most steps poll with
 * a timeout before the next one starts.
 */
#include "core/db/app_database.h"
#include "core/offline/cached_products.h"
#include "core/theme/app_colors.h"
#include "core/widgets/icon_view.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/screens/purchase_new_screen.h"
#include "features/purchases/widgets/product_picker.h"
#include "features/purchases/widgets/product_picker_tile.h"
#include "features/purchases/widgets/supplier_picker.h"
#include "support/await.h"
#include "support/catalog_products.h"

#include "purchase_screens_fixture.h"

#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// Builds one page of a sync reply from the given products. With no deleted ids and hasMore false,
// the page only adds or updates, and it ends the sync. The timestamp is the same in each page, so
// cursorId alone tells one cursor from the next, as with "c1" and "c2".
QByteArray catalogueDelta(const QList<Product> &products, const char *cursorId)
{
    JsonArray changed;
    for (const Product &product : products)
        changed.append(product.toJson());
    const JsonObject page{
        {"changed", changed},
        {"deletedIds", JsonArray()},
        {"cursor", JsonObject{{"updatedAt", "2025-01-01T00:00:00Z"}, {"id", cursorId}}},
        {"hasMore", false}};
    return toJsonBytes(page);
}

// The pickers of the new-purchase form: products, several at once, the matched supplier's first;
// and the supplier, from the book, from earlier vendor names or typed new.
class PurchasePickersTest : public PurchaseScreensTest
{
protected:
    PurchasePickersTest()
    {
        backend.on("GET", "/products/sync",
                   FakeResponse::json(
                       catalogueDelta({tillProduct("p1", "Basmati Rice 5 kg", "890001", 90, 12),
                                       tillProduct("p2", "Red Lentils 1 kg", "890002", 120, 4),
                                       tillProduct("p3", "Green Tea 100 g", "890003", 80, 9)},
                                      "c1")));
        // Only Fresh Farm has a phone and an outstanding balance above zero, so a search by digits
        // can find just one supplier, and the 250 can be recognised in the balance chip.
        backend.on("GET", "/suppliers",
                   FakeResponse::json(R"([{"id":"s-1","name":"Fresh Farm","phone":"01712345678",)"
                                      R"("outstanding":250,"purchaseCount":3},)"
                                      R"({"id":"s-2","name":"Daily Foods","outstanding":0}])"));
        // The data forces each ranking rule to show. "gone" has the most purchases, 9, but is not
        // in the catalogue. p2 and p3 tie at 5, so the date decides and p3 (February) goes before
        // p2 (January), the reverse of their order here. p1 is absent, which leaves it for the
        // other products.
        backend.on(
            "GET", "/suppliers/s-1/products",
            FakeResponse::json(R"([{"productId":"p2","productName":"Red Lentils","timesBought":5,)"
                               R"("lastPurchasedAt":"2025-01-01T00:00:00Z"},)"
                               R"({"productId":"gone","productName":"Old Soap","timesBought":9,)"
                               R"("lastPurchasedAt":"2025-03-01T00:00:00Z"},)"
                               R"({"productId":"p3","productName":"Green Tea","timesBought":5,)"
                               R"("lastPurchasedAt":"2025-02-01T00:00:00Z"}])"));
        // This name is also in the supplier book, so the caption count of 2 in the first test
        // shows that it is not counted twice.
        backend.on("GET", "/stock-purchases/vendors", FakeResponse::json(R"(["Fresh Farm"])"));
        backend.on("GET", "/stock-purchases/duplicate-invoice", FakeResponse::json("null"));
    }

    PurchaseNewScreen &form() { return *root->findChild<PurchaseNewScreen *>(); }

    // Online, the supplier book comes after the vendor names.
    PurchaseNewScreen &openForm(bool online = true)
    {
        // Opening the form does not wait for its data, so the helper polls for it. It throws where
        // a test would use ASSERT_TRUE, because that macro returns without a value and cannot be
        // used in a function that returns a reference. Pass false when the supplier request is
        // made to fail, or the second wait runs out and throws.
        PurchaseNewScreen &screen = openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"));
        if (!QTest::qWaitFor([&] { return !screen.provider().vendorNames().isEmpty(); }, 5000))
            throw std::runtime_error("no vendor names");
        if (online &&
            !QTest::qWaitFor([&] { return !screen.provider().suppliers().isEmpty(); }, 5000))
            throw std::runtime_error("no supplier book");
        return screen;
    }

    SupplierPicker *supplierPicker()
    {
        // A picker that exists but is hidden counts as closed, so callers can use this both to
        // wait for opening and to wait for closing.
        SupplierPicker *picker = root->findChild<SupplierPicker *>();
        return picker && picker->isVisible() ? picker : nullptr;
    }

    // Call this only while the supplier picker is open, since the result of the lookup is used
    // without a check. It looks the picker up each time, so it stays right after the picker is
    // closed and opened again.
    QLineEdit *pickerSearch() { return supplierPicker()->searchBox(); }

    void openSupplierPicker(const char *trigger)
    {
        // The trigger depends on the form's state: supplierFieldChoose while no supplier is set,
        // supplierFieldChange once there is one.
        click(trigger);
        if (!QTest::qWaitFor([&] { return supplierPicker(); }, 3000))
            throw std::runtime_error("no supplier picker");
    }

    QString labelText(const char *name)
    {
        // A missing label gives a null string, which compares equal to an empty one. A check
        // against QString() therefore asks for a label that exists and has text.
        auto *label = root->findChild<QLabel *>(QString::fromLatin1(name));
        return label ? label->text() : QString();
    }

    // The product rows of the open picker, top to bottom.
    QStringList tileIds()
    {
        // findChildren returns the tiles in object-tree order, which need not be the order on
        // screen, so they are sorted by their global y position. Hidden tiles are left out, and
        // the list is empty when no picker is showing. The object name "pickProduct_p3" gives
        // "p3".
        QList<ProductPickerTile *> tiles = root->findChildren<ProductPickerTile *>();
        std::sort(tiles.begin(), tiles.end(), [](QWidget *a, QWidget *b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        QStringList ids;
        for (ProductPickerTile *tile : tiles) {
            if (tile->isVisible())
                ids.append(tile->objectName().mid(QStringLiteral("pickProduct_").size()));
        }
        return ids;
    }
};

TEST_F(PurchasePickersTest, ASupplierIsTakenFromTheBookOrTypedInAsANewOne)
{
    PurchaseNewScreen &screen = openForm();
    openSupplierPicker("supplierFieldChoose");
    EXPECT_EQ(labelText("supplierPickerCaption"), QStringLiteral("SUPPLIERS · 2"));
    // Without its space the text is 01712345, the start of 01712345678.
    QTest::keyClicks(pickerSearch(), QStringLiteral("0171 2345"));
    EXPECT_EQ(labelText("supplierPickerCaption"), QStringLiteral("SUPPLIERS · 1"))
        << "found by its phone, spaces aside";
    QTest::keyClick(pickerSearch(), Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.provider().vendorName() == u"Fresh Farm"; }, 3000));
    EXPECT_FALSE(supplierPicker());
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("supplierFieldBalanceChip"); }, 3000));
    EXPECT_TRUE(find("supplierFieldBalanceChip")->text().contains(u"250"));
    EXPECT_EQ(labelText("supplierFieldDetail"), QStringLiteral("01712345678"));

    // Again: the chosen one is ticked; a name of no supplier, however spaced, is offered as new.
    openSupplierPicker("supplierFieldChange");
    EXPECT_TRUE(root->findChild<QWidget *>(QStringLiteral("supplierPickerChosen")));
    // Trimmed, with its spaces collapsed and case ignored, this equals "Daily Foods", so offering
    // it as new would create a second supplier of the same name.
    QTest::keyClicks(pickerSearch(), QStringLiteral("  daily   FOODS"));
    EXPECT_FALSE(find("supplierPickerAddNew")) << "the book has it already";
    // keyClicks inserts into the text already there, so the box has to be emptied before the next
    // name.
    pickerSearch()->clear();
    // Typed with two spaces; the provider is expected to hold the name with one.
    QTest::keyClicks(pickerSearch(), QStringLiteral("Karim  Traders"));
    ASSERT_TRUE(find("supplierPickerAddNew"));
    // With one entry, index 0 is both first and last, so neither arrow key may move the highlight
    // to -1 or 1.
    QTest::keyClick(pickerSearch(), Qt::Key_Up);
    QTest::keyClick(pickerSearch(), Qt::Key_Down);
    EXPECT_EQ(supplierPicker()->highlight(), 0) << "the only entry stays highlighted";
    QTest::keyClick(pickerSearch(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().isNewSupplier(); }, 3000));
    EXPECT_EQ(screen.provider().vendorName(), QStringLiteral("Karim Traders"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return labelText("supplierFieldNewTag") != QString(); }, 3000));
    auto *phone = root->findChild<QLineEdit *>(QStringLiteral("purchaseVendorPhone"));
    ASSERT_TRUE(phone);
    EXPECT_TRUE(
        phone->placeholderText().startsWith(tr("purchases.supplierPhone") + QStringLiteral(" · ")))
        << "with the market's sample number: " << phone->placeholderText().toStdString();

    // Closing keeps the choice; clearing empties it.
    openSupplierPicker("supplierFieldChange");
    click("supplierPickerClose");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !supplierPicker(); }, 3000));
    EXPECT_EQ(screen.provider().vendorName(), QStringLiteral("Karim Traders"));
    // Clearing is done on the form's field, not in the picker. The name must be empty at once,
    // while the button for choosing a supplier may take a moment to return.
    click("supplierFieldClear");
    EXPECT_TRUE(screen.provider().vendorName().isEmpty());
    EXPECT_TRUE(QTest::qWaitFor([&] { return find("supplierFieldChoose"); }, 3000));
}

TEST_F(PurchasePickersTest, OfflineTheVendorNamesOfTheLastVisitAreOffered)
{
    // The order matters: the app is started, the kept list is written and the faults are set, all
    // before the form opens and asks for vendor names.
    start();
    // Lists are kept per store. The form must read under this same id, or openForm finds no names
    // and throws.
    const QString store = QStringLiteral("s1");
    const QString key = QString::fromLatin1(PurchaseNewProvider::kVendorCacheKey);
    // The bare number 7 checks an entry that is not a string: it comes back as the name "7".
    // Waiting for the write to finish keeps the form from reading the database too early.
    context()
        .database->saveList(store, key, JsonArray{QStringLiteral("Green Valley Traders"), 7})
        .waitForFinished();
    // Both sources are cut off, so any name the form shows can only come from the kept list.
    backend.fault("GET", QStringLiteral("/stock-purchases/vendors"), fake::Fault::dropped());
    backend.fault("GET", QStringLiteral("/suppliers"), fake::Fault::dropped());
    PurchaseNewScreen &screen = openForm(false);
    EXPECT_EQ(screen.provider().vendorNames(),
              (QStringList{QStringLiteral("Green Valley Traders"), QStringLiteral("7")}));
    openSupplierPicker("supplierFieldChoose");
    QTest::keyClicks(pickerSearch(), QStringLiteral("green"));
    ASSERT_TRUE(find("supplierPickerRow_0"));
    EXPECT_FALSE(root->findChild<QLabel *>(QStringLiteral("supplierPickerOwed")))
        << "a name only: no balance";
    click("supplierPickerRow_0");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return screen.provider().vendorName() == u"Green Valley Traders"; }, 3000));

    // Online again, the backend's list replaces what was kept, and is kept for next time.
    backend.clearFaults();
    backend.on("GET", "/stock-purchases/vendors", FakeResponse::json(R"(["Karim Traders"])"));
    // Marks the API's cached replies stale so that the fetch below goes to the backend for the new
    // list.
    context().api->cache().markAllStale();
    await(screen.provider().fetchVendors());
    EXPECT_EQ(screen.provider().vendorNames(), QStringList{QStringLiteral("Karim Traders")});
    // Reads the database directly, past the provider, to show that the old names were overwritten
    // and not merged with the new one.
    const std::optional<JsonArray> kept = await(context().database->loadList(store, key));
    ASSERT_TRUE(kept);
    EXPECT_EQ(PurchasesApiService::vendorNamesOf(*kept),
              QStringList{QStringLiteral("Karim Traders")});
}

TEST_F(PurchasePickersTest, ThreeProductsAreAddedAtOnceWithTheSuppliersOwnFirst)
{
    PurchaseNewScreen &screen = openForm();
    openSupplierPicker("supplierFieldChoose");
    click("supplierPickerRow_0");
    // The product order depends on the supplier's purchase history, so the product picker is
    // opened only after the chosen name has been matched to a supplier in the book.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.provider().matchedSupplier().has_value(); }, 3000));

    click("purchaseAddItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileIds().size() == 3; }, 5000));
    EXPECT_EQ(tileIds(), (QStringList{"p3", "p2", "p1"}))
        << "most bought, then latest bought; a product the device lacks is left out";
    // Both groups must be present: p3 and p2 come from the supplier, p1 does not.
    EXPECT_TRUE(find<QWidget>("pickerFromSupplier"));
    EXPECT_TRUE(find<QWidget>("pickerOtherProducts"));
    // A white frame with a round close button. The supplier picker's sheet may still be on its
    // way out: the frame is the one that holds the product picker.
    auto *picker = root->findChild<ProductPicker *>();
    ASSERT_TRUE(picker);
    // Climbs from the picker to the panel around it. If no ancestor has the name, the loop ends on
    // null and the assertion below stops the test.
    QWidget *panel = picker;
    while (panel && panel->objectName() != u"modalSheetPanel")
        panel = panel->parentWidget();
    ASSERT_TRUE(panel);
    auto *close = picker->findChild<QWidget *>(QStringLiteral("pickerSheetClose"));
    ASSERT_TRUE(close);
    const QImage frame = panel->grab().toImage();
    EXPECT_EQ(frame.pixelColor(frame.width() / 2, 20), QColor(AppColors::surface));
    const QPoint at = close->mapTo(panel, QPoint(0, 0));
    // Three pixels in at half height is inside the circle, while (1, 1) is outside it. In a
    // 32-pixel button, for example, that corner point is about 21 pixels from the centre and the
    // radius is 16.
    EXPECT_EQ(frame.pixelColor(at + QPoint(3, close->height() / 2)), QColor(AppColors::secondary));
    EXPECT_EQ(frame.pixelColor(at + QPoint(1, 1)), QColor(AppColors::surface))
        << "its corners are round";
    EXPECT_FALSE(find("pickerAddSelected")->isEnabled());
    // Each click toggles, and the selection keeps the order of picking: p1, then p1 p3, then p3,
    // then p3 p2, then p3 p2 p1. Ticking p1 again puts it at the end, not back in its first place.
    click("pickProduct_p1");
    click("pickProduct_p3");
    click("pickProduct_p1"); // untick
    click("pickProduct_p2");
    click("pickProduct_p1");
    QAbstractButton *add = find("pickerAddSelected");
    ASSERT_TRUE(add->isEnabled());
    EXPECT_TRUE(add->text().contains(u'3'));
    QTest::mouseClick(add, Qt::LeftButton);
    // The form opens with a line already on it, so a count of exactly 3 also shows that this
    // unfilled line does not stay beside the new ones.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().lines().size() == 3; }, 3000));
    QStringList order;
    for (const PurchaseFormLine &line : screen.provider().lines())
        order << line.productId;
    EXPECT_EQ(order, (QStringList{"p1", "p2", "p3"})) << "picked p3, p2, p1, each put on top";

    // A line's own picker: its product is marked, the others' are taken; the catalogue follows.
    const QString serial = QString::number(screen.provider().lines().at(1).serial);
    // Registered before the picker opens, so the sync that follows brings p4. The page holds p4
    // alone, yet the tiles of p1 and p2 are still expected, because a page adds to the catalogue
    // and does not replace it.
    backend.on("GET", "/products/sync",
               FakeResponse::json(
                   catalogueDelta({tillProduct("p4", "Sugar 1 kg", "890004", 50, 20)}, "c2")));
    click(("lineProduct_" + serial).toLatin1().constData());
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("pickProduct_p4"); }, 5000))
        << "a product synced while the picker is open shows up";
    auto *own = root->findChild<ProductPickerTile *>(QStringLiteral("pickProduct_p2"));
    auto *other = root->findChild<ProductPickerTile *>(QStringLiteral("pickProduct_p1"));
    ASSERT_TRUE(own && other);
    EXPECT_TRUE(own->state().current);
    EXPECT_TRUE(other->state().taken && !other->state().current);
    // The tile can be found right after the click only because the picker stayed open. Choosing p4
    // next changes the product of this same line from p2 to p4.
    click("pickProduct_p1");
    EXPECT_TRUE(find("pickProduct_p1")) << "a taken product is no choice";
    click("pickProduct_p4");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.provider().lines().at(1).productId == u"p4"; }, 3000));
}

// The picker is worked from the keyboard: Enter in the search takes the one product left, Down
// goes from the search to the products and on, Enter takes the product with the focus.
TEST_F(PurchasePickersTest, ThePickerIsWorkedWithDownAndEnter)
{
    PurchaseNewScreen &screen = openForm();
    // A widget reports focus only when its window is the active one, so the hasFocus checks below
    // depend on this call.
    QApplication::setActiveWindow(root.get());
    // Hides the fixture's helper of the same name, which looks in the supplier picker. It searches
    // again on each call because this test opens the product picker twice.
    const auto pickerSearch = [&] {
        auto *picker = root->findChild<ProductPicker *>();
        return picker ? picker->findChild<QLineEdit *>() : nullptr;
    };
    const QString serial = QString::number(screen.provider().lines().first().serial);
    click(("lineProduct_" + serial).toLatin1().constData());
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileIds().size() == 3; }, 5000));
    QTest::keyClicks(pickerSearch(), QStringLiteral("lentils"));
    // Enter once the search shows the one product it leaves, as a person sees it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileIds().size() == 1; }, 5000));
    QTest::keyClick(pickerSearch(), Qt::Key_Return);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.provider().lines().first().productId == u"p2"; }, 5000))
        << "the one product the search left";

    // p2 is now on the form, so in this second picker only p1 and p3 can be chosen. The picker
    // also takes several products here, so Enter ticks a tile where before it filled the line.
    click("purchaseAddItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileIds().size() == 3; }, 5000));
    auto *picker = root->findChild<ProductPicker *>();
    const auto tile = [&](const char *id) {
        return root->findChild<ProductPickerTile *>(QStringLiteral("pickProduct_") +
                                                    QString::fromLatin1(id));
    };
    pickerSearch()->setFocus();
    QTest::keyClick(pickerSearch(), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile("p1")->hasFocus(); }, 3000))
        << "the first product that can be chosen";
    QTest::keyClick(tile("p1"), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->selected().size() == 1; }, 3000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile("p1")->hasFocus(); }, 3000))
        << "ticking keeps the focus on the product";
    QTest::keyClick(tile("p1"), Qt::Key_Down);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tile("p3")->hasFocus(); }, 3000))
        << "the product already on the form is passed over";
    // Sent to whichever widget has the focus, as a real key press would be, and that is p3 after
    // the step above.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picker->selected().size() == 2; }, 3000));
    // Going back up passes over p2 again, from p3 to p1, and from the first product that can be
    // chosen back to the search box.
    QTest::keyClick(tile("p3"), Qt::Key_Up);
    QTest::keyClick(tile("p1"), Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return pickerSearch()->hasFocus(); }, 3000));
}

TEST_F(PurchasePickersTest, WithNoCatalogueOnTheDeviceOrTheBackendThePickerStopsLoading)
{
    const FakeResponse down =
        FakeResponse::error(503, QStringLiteral("DOWN"), QStringLiteral("Down"));
    // Both product routes must fail, and before the form opens: this replaces the catalogue from
    // the constructor, and the plain product request cannot fill the list either.
    backend.on("GET", "/products/sync", down);
    backend.on("GET", "/products", down);
    openForm();
    click("purchaseAddItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find<QWidget>("pickerSheetEmpty"); }, 5000))
        << "the failed search ends in the empty notice";
    // The product glyph on a round badge over the two lines of the notice.
    auto *icon = find<IconView>("pickerSheetEmptyIcon");
    ASSERT_TRUE(icon && icon->badge());
    // A corner radius of half the size makes the square badge a full circle.
    EXPECT_EQ(icon->badge()->cornerRadius * 2, icon->badge()->size);
    // The leading line break pins this text to the second line of the notice; the first line is
    // not checked.
    EXPECT_TRUE(find<QLabel>("pickerSheetEmptyText")
                    ->text()
                    .endsWith(QStringLiteral("\nTry a different search term")));
    EXPECT_FALSE(find<QWidget>("pickerLoading"));
    EXPECT_TRUE(tileIds().isEmpty());
}

// Takes pictures of the filled form and of both pickers. The assertions only make sure that each
// screen is ready before it is captured.
TEST_F(PurchasePickersTest, Pictures)
{
    PurchaseNewScreen &screen = openForm();
    openSupplierPicker("supplierFieldChoose");
    click("supplierPickerRow_0");
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return screen.provider().matchedSupplier().has_value(); }, 3000));
    click("purchaseAddItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return tileIds().size() == 3; }, 5000));
    click("pickProduct_p1");
    click("pickProduct_p2");
    click("pickerAddSelected");
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen.provider().lines().size() == 2; }, 3000));
    // Products are put on top as they are added, so after p1 and p2 the first line is the one with
    // p2. Its serial is used for the cost field and for opening the picker.
    const QString serial = QString::number(screen.provider().lines().first().serial);
    auto *cost = root->findChild<QLineEdit *>(QStringLiteral("lineCost_") + serial);
    ASSERT_TRUE(cost);
    cost->setText(QStringLiteral("52"));
    savePictures(QStringLiteral("purchase-form"));
    resize(kDesktopWidth, 860);
    // Handed to savePictures so that the picker can be opened afresh. It waits for the old tiles
    // to go before clicking, because tiles left from the closing sheet would satisfy the last wait
    // before the new picker is there.
    const auto openProductPicker = [&] {
        if (find("pickerSheetClose"))
            click("pickerSheetClose");
        ASSERT_TRUE(QTest::qWaitFor([&] { return tileIds().isEmpty(); }, 5000));
        click(("lineProduct_" + serial).toLatin1().constData());
        ASSERT_TRUE(QTest::qWaitFor([&] { return !tileIds().isEmpty(); }, 5000));
    };
    openProductPicker();
    savePictures(QStringLiteral("purchase-product-picker"), openProductPicker);
    click("pickerSheetClose");
    // Follows the same close, wait and open order. Without the wait, openSupplierPicker would
    // accept the picker that is still closing as the new one.
    const auto reopenSupplierPicker = [&] {
        if (supplierPicker())
            click("supplierPickerClose");
        ASSERT_TRUE(QTest::qWaitFor([&] { return !supplierPicker(); }, 5000));
        openSupplierPicker("supplierFieldChange");
    };
    openSupplierPicker("supplierFieldChange");
    savePictures(QStringLiteral("purchase-supplier-picker"), reopenSupplierPicker);
}

} // namespace
