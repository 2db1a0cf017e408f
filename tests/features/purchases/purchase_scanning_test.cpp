// Scanning into a new purchase: a keyboard-wedge burst at any width, and the camera's scan page
// on narrow windows.
#include "core/layout/app_layout.h"
#include "core/offline/cached_products.h"
#include "core/platform/camera/camera_scanner.h"
#include "core/shop/money_format.h"
#include "core/widgets/scanner/scan_session_page.h"
#include "core/widgets/scanner/scan_session_row.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "features/pos/widgets/smart_link_sheet.h"
#include "features/purchases/providers/purchase_new_provider.h"
#include "features/purchases/screens/purchase_new_screen.h"
#include "features/purchases/widgets/purchase_scan_page.h"
#include "support/await.h"
#include "support/camera_reads.h"
#include "support/catalog_products.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/untranslated_texts.h"
#include "support/wedge_burst.h"

#include "purchase_screens_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// The wedge test types this code in two parts, "890" and then "1234567890", so a change here must
// be made there as well.
constexpr auto kRiceCode = "8901234567890";
constexpr auto kOilCode = "8901234567807";
// A code no product has; a valid EAN-13, so it may be linked.
constexpr auto kUnlinkedEan = "4006381333931";

// Runs the new-purchase form with a fake camera plugin and a backend that syncs two products, p1
// and p4. The helpers read the form's lines through its provider, so a test can compare what a
// scan did to the data with what the scan page shows.
class PurchaseScanningTest : public PurchaseScreensTest
{
protected:
    PurchaseScanningTest()
    {
        // The raw pointer has to be taken before the move, which leaves `owned` empty. The plugin
        // registry then owns the camera object and `cameras` only borrows it.
        auto owned = std::make_unique<FakeCameraScanning>();
        cameras = owned.get();
        plugins.add(QString(CameraScanning::kPluginName), std::move(owned));
        JsonArray products;
        for (const Product &product : {tillProduct("p1", "Miniket Rice", kRiceCode, 40, 12),
                                       tillProduct("p4", "Soybean Oil", kOilCode, 189, 3)})
            products.append(product.toJson());
        // Both products arrive in one page: `hasMore` is false and nothing is listed as deleted.
        const JsonObject page{
            {"changed", products},
            {"deletedIds", JsonArray()},
            {"cursor", JsonObject{{"updatedAt", "2025-01-01T00:00:00Z"}, {"id", "c"}}},
            {"hasMore", false}};
        backend.on("GET", "/products/sync", FakeResponse::json(toJsonBytes(page)));
        // The backend knows no barcode at all, so a scanned code can be matched only through the
        // synced catalogue. This is what makes kUnlinkedEan end in the link sheet.
        backend.on("GET", "/products/by-barcode/:code", FakeResponse::json("null", 404));
        backend.on("GET", "/suppliers", FakeResponse::json("[]"));
        backend.on("GET", "/stock-purchases/vendors", FakeResponse::json("[]"));
    }

    // The form, once the device's copy of the catalogue holds the products.
    PurchaseNewScreen &openForm(int width)
    {
        PurchaseNewScreen &screen =
            openAt<PurchaseNewScreen>(QStringLiteral("/purchases/new"), width, 800);
        // The page can be open before the sync is done, and a scan made then could miss its
        // product. The wait polls the device's copy for p4. It throws on a timeout because gtest's
        // ASSERT macros cannot be used in a method that returns a reference.
        if (!QTest::qWaitFor(
                [&] {
                    return await(context().cachedProducts->byId(QStringLiteral("p4"))).has_value();
                },
                5000))
            throw std::runtime_error("the catalogue did not arrive");
        return screen;
    }

    // Needs the form to be open, as the result is dereferenced at once. scanPage() may return
    // null, and the tests poll it for that to see the scanner close.
    PurchaseNewScreen &form() { return *root->findChild<PurchaseNewScreen *>(); }
    PurchaseScanPage *scanPage() { return root->findChild<PurchaseScanPage *>(); }

    PurchaseScanPage &openScanner()
    {
        // The button is a toggle, so call this only while the scanner is closed.
        click("purchaseScannerToggle");
        if (!QTest::qWaitFor([this] { return scanPage() && scanPage()->isVisible(); }, 3000))
            throw std::runtime_error("the scan page did not open");
        return *scanPage();
    }

    // Tells three states apart: "none" when the product has no line, an empty string when it has a
    // line without a quantity, and otherwise the text of the quantity. A first scan therefore
    // shows as "" and not as "1".
    QString quantityOf(const char *productId)
    {
        for (const PurchaseFormLine &line : form().provider().lines()) {
            if (line.productId == QLatin1String(productId))
                return line.quantityText;
        }
        return QStringLiteral("none");
    }

    // The serial identifies a line in the scan page's rows, in the highlight and in the form's
    // `lineQuantity_` field names. -1 means the product has no line yet.
    int serialOf(const char *productId)
    {
        for (const PurchaseFormLine &line : form().provider().lines()) {
            if (line.productId == QLatin1String(productId))
                return line.serial;
        }
        return -1;
    }

    // Shows the code to the camera until the product's quantity becomes `quantity`.
    void read(const char *code, const char *productId, const char *quantity)
    {
        // A failed ASSERT leaves just this helper; the calling test runs on, so the message names
        // the product and the quantity reached.
        ASSERT_TRUE(showToCamera(clock, *cameras, code,
                                 [&] { return quantityOf(productId) == QLatin1String(quantity); }))
            << productId << " " << quantityOf(productId).toStdString();
    }

    // Needs an open scan page and a line for the product, because rows are looked up by the line's
    // serial written as text.
    ScanSessionRow *rowOf(const char *productId)
    {
        return scanPage()->session().rowFor(QString::number(serialOf(productId)));
    }

    FakeCameraScanning *cameras = nullptr;
};

TEST_F(PurchaseScanningTest, TheCameraOfNarrowWindowsPutsScannedProductsOnTheLines)
{
    // The test starts wide to show that the toggle is absent, then narrows the same window. The
    // button appears after the new layout, hence the wait.
    openForm(kDesktopWidth);
    EXPECT_FALSE(find("purchaseScannerToggle")) << "desktops scan with a wedge";
    resize(639, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return find("purchaseScannerToggle"); }, 3000));

    PurchaseScanPage &page = openScanner();
    EXPECT_EQ(page.parentWidget(), root->window());
    EXPECT_EQ(find<QToolButton>("purchaseScannerToggle")->accessibleName(),
              context().translator->tr(QStringLiteral("common.close")));
    // The first read of a code adds a line with an empty quantity and later reads count up from
    // there: rice goes "", "1", "2", while oil, read once, stays at "".
    read(kRiceCode, "p1", "");
    read(kOilCode, "p4", "");
    read(kRiceCode, "p1", "1");
    read(kRiceCode, "p1", "2");
    EXPECT_EQ(page.session().highlightId(), QString::number(serialOf("p1")))
        << "a repeated code raises its line";
    // The rice line at quantity 2 comes to 40. Oil has no quantity and so no visible amount, which
    // is why the total below is the same 40.
    EXPECT_EQ(rowOf("p1")->findChild<QLabel *>(QStringLiteral("scanRowAmount"))->text(),
              formatMoney(40, *context().format));
    EXPECT_FALSE(rowOf("p4")->findChild<QLabel *>(QStringLiteral("scanRowAmount"))->isVisible());
    EXPECT_FALSE(rowOf("p4")->findChild<QToolButton *>(QStringLiteral("scanRowMinus"))->isEnabled())
        << "nothing to take away";
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("purchaseScanTotal"))->text(),
              formatTotal(40, *context().format));

    // The row's controls and its field edit the line, and typing keeps its field.
    QTest::mouseClick(rowOf("p1")->findChild<QToolButton *>(QStringLiteral("scanRowPlus")),
                      Qt::LeftButton);
    EXPECT_EQ(quantityOf("p1"), QStringLiteral("3"));
    // The pointer is kept so that it can be compared after typing. Were the row rebuilt on each
    // change, the field would lose the focus in the middle of "4.5".
    auto *field = rowOf("p4")->findChild<QLineEdit *>(QStringLiteral("scanRowQuantityField"));
    field->setFocus();
    QTest::keyClicks(field, QStringLiteral("4.5"));
    EXPECT_EQ(quantityOf("p4"), QStringLiteral("4.5"));
    EXPECT_EQ(rowOf("p4")->findChild<QLineEdit *>(QStringLiteral("scanRowQuantityField")), field)
        << "the field typed in stays";
    EXPECT_FALSE(page.session().highlightId() == QString::number(serialOf("p4")))
        << "a change by hand is no scan";

    // Back closes the scanner and nothing else; the lines show what the scan page did.
    QPointer<FakeCamera> camera = cameras->latest;
    await(root->findChild<AppLayout *>()->handleBack());
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000));
    // A QPointer turns null when its object is destroyed, so this proves the camera is gone and
    // not merely stopped. It was taken before the back, while the camera still existed.
    EXPECT_TRUE(camera.isNull()) << "the closed scanner has no camera that could report";
    EXPECT_EQ(location(), QStringLiteral("/purchases/new"));
    auto *listed =
        root->findChild<QLineEdit *>(QStringLiteral("lineQuantity_%1").arg(serialOf("p4")));
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->text(), QStringLiteral("4.5"));
}

TEST_F(PurchaseScanningTest, AWindowWidenedPastTheCameraClosesItsScannerAndBackLeaves)
{
    openForm(400);
    openScanner();
    // Nothing closes the scanner by hand here; the wider layout has to do it. The form's own flag
    // must fall too, or the next back would be spent on a scanner nobody sees.
    resize(kDesktopWidth, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000));
    EXPECT_FALSE(form().isScannerOpen());
    await(root->findChild<AppLayout *>()->handleBack());
    EXPECT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/purchases"); }, 3000))
        << "no hidden scanner takes the back: " << location().toStdString();
}

TEST_F(PurchaseScanningTest, TheCameraIsPausedWhileTheLinkSheetIsOpen)
{
    openForm(400);
    openScanner();
    // The code is in neither the catalogue nor the backend's barcode answer, so the form offers to
    // link it.
    ASSERT_TRUE(
        showToCamera(clock, *cameras, kUnlinkedEan, [&] { return form().linkSheetOpen(); }));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000))
        << "the link sheet takes the camera's place";

    // The scanner is opened through the form's method while the link sheet is still up, to get a
    // running camera behind the sheet.
    form().setScannerOpen(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() != nullptr; }, 3000));
    // The spy listens to the scanner beneath the page. Its signal shows that the code was really
    // read, so the missing line comes from the pause and not from an unseen code.
    QSignalSpy seen(&scanPage()->session().camera().scanner(), &CameraScanner::detected);
    ASSERT_TRUE(showToCamera(clock, *cameras, kRiceCode, [&] { return !seen.isEmpty(); }));
    // Lets queued work run first; otherwise the check that nothing was added could pass too early.
    QCoreApplication::processEvents();
    EXPECT_EQ(quantityOf("p1"), QStringLiteral("none")) << "a paused camera reports nothing";
}

TEST_F(PurchaseScanningTest, AWedgeBurstShowsTheNoticeTakesTapsAndItsEnterAndAddsTheProduct)
{
    PurchaseNewScreen &screen = openForm(kDesktopWidth);
    QWidget *add = find("purchaseAddItem");
    add->setFocus();
    wedgeBurstStart(clock, add, QStringLiteral("xyz"));
    auto *notice = screen.findChild<ScanningOverlay *>();
    ASSERT_TRUE(notice && notice->isVisible());
    // The tap lands where the UNPAID button lies under the notice. The status must stay PAID,
    // which shows that the notice took the tap.
    tapWhere(find("payStatus_UNPAID"));
    EXPECT_EQ(screen.provider().paymentStatus(), QStringLiteral("PAID"))
        << "the tap went through the notice";
    wedgeBurstEnd(clock, keyTarget(root.get()), QString());
    EXPECT_FALSE(notice->isVisible());

    // The focus is put back on the button so that the second burst has a known target and
    // KeysReaching can record what gets to it.
    add->setFocus();
    KeysReaching reaching(add);
    // The burst is split so that the notice can be checked halfway: "890" and "1234567890"
    // together make kRiceCode.
    wedgeBurstStart(clock, add, QStringLiteral("890"));
    EXPECT_TRUE(notice->isVisible());
    wedgeBurstEnd(clock, add, QStringLiteral("1234567890"));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(reaching.keys.contains(Qt::Key_Return)) << "the scanner's Enter is the page's";
    // An empty QString equals the "" of a new line but not "none", so this waits for the line to
    // be added.
    EXPECT_TRUE(QTest::qWaitFor([&] { return quantityOf("p1") == QString(); }, 3000));
}

TEST_F(PurchaseScanningTest, Pictures)
{
    openForm(400);
    for (const char *language : {"en", "ar"}) {
        const QString suffix = QStringLiteral("-400x800-") + QString::fromLatin1(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        ASSERT_TRUE(QTest::qWaitFor([&] { return untranslatedTexts(*root).isEmpty(); }, 3000));
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("purchase-new-scan-toggle") + suffix + ".png");
        openScanner();
        // The lines outlive the closed scan page, so they are added in the first language alone.
        // The next read then brings rice to 1 in English and to 2 in Arabic.
        if (serialOf("p1") < 0) {
            read(kRiceCode, "p1", "");
            read(kOilCode, "p4", "");
        }
        read(kRiceCode, "p1", language == QLatin1String("en") ? "1" : "2");
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("purchase-scan-page") + suffix + ".png");
        // The page must be gone before the next round, which pictures the bare form and opens the
        // scanner with the toggle again.
        clickShown(*scanPage(), QStringLiteral("purchaseScanDone"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000));
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
