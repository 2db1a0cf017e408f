/*
 * Drives the new-purchase form against a fake backend to check what becomes of typed work when the
 * form is left or sent twice. A scanned code that no product has is linked to an existing product
 * in a sheet, or the form is parked as a draft while the product form is open. The draft is static
 * state of PurchaseNewProvider: it outlives the form that stashed it, and the next provider
 * constructed takes it. The last test works on a provider alone and follows the sync id across
 * failed sends.
 */
#include "core/network/api_client.h"
#include "features/pos/widgets/smart_link_sheet.h"
#include "features/products/screens/product_new_screen.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/screens/purchase_new_screen.h"
#include "features/purchases/screens/purchases_screen.h"
#include "support/await.h"
#include "support/catalog_products.h"

#include "purchase_screens_fixture.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// A code no product has; a valid EAN-13, so it may be linked.
constexpr auto kUnknownEan = "4006381333931";

class PurchaseDraftTest : public PurchaseScreensTest
{
protected:
    // The replies are registered before a test opens a window, because the form and the catalogue
    // sync ask for them once it is up. A test that needs another answer registers the same route
    // again.
    PurchaseDraftTest()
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
        // With this 404 a scanned code that the catalogue does not hold stays unknown, which is
        // what brings up the link sheet.
        backend.on("GET", "/products/by-barcode/:code", FakeResponse::json("null", 404));
        backend.on("POST", "/products/:id/barcodes", FakeResponse::json("{}", 201));
    }

    // Looked up anew at each call, since navigation replaces the screen. A purchase form must be
    // in the window, because the result is dereferenced.
    PurchaseNewScreen &form() { return *root->findChild<PurchaseNewScreen *>(); }

    QLineEdit *field(const QString &name) { return root->findChild<QLineEdit *>(name); }

    // insert replaces the selected text and passes the field's validator, which setText would
    // skip. A missing field fails the ASSERT, and that returns from this helper alone: the test
    // body runs on.
    void type(const QString &name, const QString &text)
    {
        QLineEdit *edit = field(name);
        ASSERT_TRUE(edit) << name.toStdString();
        edit->selectAll();
        edit->insert(text);
        QCoreApplication::processEvents();
    }

    SmartLinkSheet *linkSheet()
    {
        for (SmartLinkSheet *sheet : root->findChildren<SmartLinkSheet *>()) {
            if (sheet->isVisible())
                return sheet;
        }
        return nullptr;
    }

    // Throws instead of asserting because ASSERT macros need a function returning void; the test
    // framework reports the exception as a failure. The wait also covers the loading state, so the
    // rows are there to be clicked.
    SmartLinkSheet &waitForSheet()
    {
        if (!QTest::qWaitFor([&] { return linkSheet() && !linkSheet()->isLoading(); }, 5000))
            throw std::runtime_error("no link sheet");
        return *linkSheet();
    }

    void clickIn(QWidget &parent, const QString &name)
    {
        auto *button = parent.findChild<QAbstractButton *>(name);
        if (!button)
            throw std::runtime_error("no " + name.toStdString());
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::processEvents();
    }
};

TEST_F(PurchaseDraftTest, AnUnknownCodeIsLinkedOrTheFormWaitsWhileItsProductIsCreated)
{
    openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"));
    chooseSupplier(QStringLiteral("Fresh Farm"));
    type(QStringLiteral("purchaseInvoice"), QStringLiteral("INV-7"));
    click("purchaseAddItem");
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("pickProduct_p1"); }, 5000));
    click("pickProduct_p1");
    click("pickerAddSelected");
    // Line fields are named after the line's serial, not its position, so the name stays right
    // when another line is added above.
    const QString firstSerial = QString::number(form().provider().lines().first().serial);
    type(QStringLiteral("lineQuantity_") + firstSerial, QStringLiteral("3"));
    click("payStatus_UNPAID");

    form().handleBarcode(QStringLiteral("1234567")); // seven digits: no barcode to link
    // A look-up it asked for is answered by the time a request sent after it is.
    sendMarkerRequest(*context().api);
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(linkSheet()) << "a code that is no barcode is only refused";

    form().handleBarcode(QString::fromLatin1(kUnknownEan));
    SmartLinkSheet &sheet = waitForSheet();
    saveCheckedPicture(*root, QStringLiteral("purchase-link-sheet-1280x860-en.png"));
    clickIn(sheet, QStringLiteral("smartLinkRow_p2"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().provider().lines().size() == 2; }, 5000));
    // The linked product is appended below the picked one, with cost and stock filled in: p2 sells
    // at 120 and its cost is 60.
    const PurchaseFormLine linked = form().provider().lines().last();
    EXPECT_EQ(linked.productId, QStringLiteral("p2"));
    EXPECT_EQ(linked.unitCostText, QStringLiteral("60")) << "the product's real cost, not 0";
    EXPECT_EQ(linked.currentStock, 4);
    ASSERT_FALSE(backend.requestsTo("POST", QStringLiteral("/products/p2/barcodes")).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form().linkSheetOpen(); }, 3000));

    // A code of letters keeps its case on its way to the new product.
    form().handleBarcode(QStringLiteral("ZX81ab"));
    clickIn(waitForSheet(), QStringLiteral("smartLinkCreateNew"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return root->findChild<ProductNewScreen *>(); }, 5000));
    const RouteLocation asked = RouteLocation::parse(location());
    EXPECT_EQ(asked.queryValue(u"barcode"), QStringLiteral("ZX81ab"));
    EXPECT_EQ(asked.queryValue(u"returnTo"), QStringLiteral("/purchases/new"));
    EXPECT_TRUE(PurchaseNewProvider::hasDraft());

    // The product form comes back with the created product's code. A check the first form asked
    // for has been answered by then.
    waitOutTimersOf(std::chrono::milliseconds(400));
    sendMarkerRequest(*context().api);
    // The count is taken after the pause and the marker request, so that a late check of the first
    // form is not blamed on the restored one.
    const qsizetype duplicateChecks =
        backend.requestsTo("GET", QStringLiteral("/stock-purchases/duplicate-invoice")).size();
    backend.on("GET", "/products/by-barcode/:code",
               FakeResponse::json(
                   toJsonBytes(tillProduct("p3", "Green Tea 100 g", "ZX81ab", 80, 0).toJson())));
    // addBarcode makes the restored form look the code up and put the product above its two lines,
    // giving p3, p1, p2.
    openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new?addBarcode=ZX81ab"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form().provider().lines().size() == 3; }, 5000));
    const PurchaseNewProvider &back = form().provider();
    EXPECT_FALSE(PurchaseNewProvider::hasDraft()) << "a parked form comes back once";
    EXPECT_EQ(back.lines().at(0).productId, QStringLiteral("p3")) << "the new product on top";
    EXPECT_EQ(back.lines().at(1).quantityText, QStringLiteral("3"));
    EXPECT_EQ(back.lines().at(1).currentCostPrice, 45);
    EXPECT_EQ(back.lines().at(2).productId, QStringLiteral("p2")) << "a linked product goes last";
    EXPECT_EQ(back.vendorName(), QStringLiteral("Fresh Farm"));
    EXPECT_EQ(back.paymentStatus(), QStringLiteral("UNPAID"));
    EXPECT_EQ(field(QStringLiteral("purchaseInvoice"))->text(), QStringLiteral("INV-7"));
    // The duplicate check's pause runs out; a check it asked for is answered before a later
    // request.
    waitOutTimersOf(std::chrono::milliseconds(400));
    sendMarkerRequest(*context().api);
    EXPECT_FALSE(find<QWidget>("purchaseDuplicate"));
    EXPECT_EQ(
        backend.requestsTo("GET", QStringLiteral("/stock-purchases/duplicate-invoice")).size(),
        duplicateChecks)
        << "a restored invoice asks nothing until it is typed again";

    answerNextQuestion(true); // the restored form is left unsaved
    openAt<PurchasesScreen>(QStringLiteral("/purchases"));
    EXPECT_TRUE(wasAsked());
    openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"));
    // The one line is the empty one a fresh form starts with: giving the form up leaves no draft
    // to restore.
    EXPECT_EQ(form().provider().lines().size(), 1);
    EXPECT_TRUE(form().provider().vendorName().isEmpty());
}

// The next provider constructed takes the draft out of the static slot whoever it belongs to; it
// keeps the content if user and store both match and drops it otherwise.
TEST_F(PurchaseDraftTest, AParkedFormComesBackOnlyToItsUserInItsStore)
{
    start();
    struct Case
    {
        const char *user;
        const char *store;
        bool restored;
    };
    for (const Case &each :
         {Case{"u-1", "s1", true}, Case{"u-2", "s1", false}, Case{"u-1", "s2", false}}) {
        SCOPED_TRACE(std::string(each.user) + " in " + each.store);
        // Mind the order: this helper takes the user first, the provider's constructor takes the
        // store before the user.
        const auto make = [&](const char *user, const char *store) {
            return std::make_unique<PurchaseNewProvider>(
                *context().api, *context().translator, *context().clock, QStringLiteral("UTC"),
                nullptr, QString::fromLatin1(store), QString::fromLatin1(user));
        };
        auto parked = make("u-1", "s1");
        parked->setNotes(QStringLiteral("second floor"));
        parked->stashDraft();
        // Construction alone settles the draft. For u-2 in s1 the notes are not the parked text
        // and the draft is gone as well, so nothing leaks into the next round.
        auto opened = make(each.user, each.store);
        EXPECT_EQ(opened->notes() == u"second floor", each.restored);
        EXPECT_FALSE(PurchaseNewProvider::hasDraft()) << "taken or dropped, never left behind";
    }
}

// Sent straight to the backend, a purchase keeps its sync id only while the same form is sent
// again: one whose first send went unanswered and that is then changed is another purchase.
TEST_F(PurchaseDraftTest, AFormChangedAfterAFailedSaveIsANewPurchaseButAResendIsNot)
{
    start();
    PurchaseNewProvider form(*context().api, *context().translator, *context().clock,
                             QStringLiteral("UTC"), nullptr, QStringLiteral("s1"),
                             QStringLiteral("u-1"));
    form.applyProduct(tillProduct("p1", "Basmati Rice 5 kg", "890001", 90, 12),
                      QStringLiteral("2"));
    form.setUnitCostText(form.lines().first().serial, QStringLiteral("80"));
    backend.on("POST", "/stock-purchases", FakeResponse::json("null", 201));
    // The fault wins over the reply registered above while it stands; clearing it later lets the
    // 201 through.
    backend.fault("POST", "/stock-purchases", Fault::dropped());
    const auto syncIds = [this] {
        QStringList ids;
        for (const auto &sent : backend.requestsTo("POST", QStringLiteral("/stock-purchases")))
            ids.append(
                QJsonDocument::fromJson(sent.body).object().value("offlineSyncId").toString());
        return ids;
    };
    // The result of save is truthy when the send failed and falsy when it went through, so TRUE
    // here expects a failure.
    EXPECT_TRUE(await(form.save()));
    EXPECT_TRUE(await(form.save())) << "the same form sent again";
    const QStringList resent = syncIds();
    ASSERT_GE(resent.size(), 2);
    QStringList distinct = resent;
    // removeDuplicates returns how many entries it took out: two equal ids give 1, the size less
    // one, while a second distinct id would lower the number.
    EXPECT_EQ(distinct.removeDuplicates(), resent.size() - 1) << "a resend of one purchase";
    // The quantity goes from 2 to 3 after sends that got no answer; under the old id the changed
    // purchase could be taken for the first one.
    form.setQuantityText(form.lines().first().serial, QStringLiteral("3"));
    backend.clearFaults();
    EXPECT_FALSE(await(form.save()));
    EXPECT_NE(syncIds().last(), resent.first()) << "the changed form is a purchase of its own";
}

} // namespace
