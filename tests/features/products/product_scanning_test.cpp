// Scanning on the product pages: a keyboard-wedge burst on the list and on the new-product form,
// and the new-product form's camera on narrow windows.
#include "features/products/screens/product_new_screen.h"
#include "features/products/screens/products_screen.h"

#include "core/i18n/translator.h"
#include "core/widgets/scanner/barcode_scanner_overlay.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "features/products/widgets/product_form.h"
#include "support/camera_reads.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/startup_fixture.h"
#include "support/wedge_burst.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// Both the fake camera and the canned answers are in place before the application starts, since
// start() first runs in openAt or in a test body. Tests then open a page at a chosen width, drive
// it with wedge keys or the fake camera, and read the outcome from the widgets, the location or
// the recorded requests.
class ProductScanningTest : public StartupTest
{
protected:
    ProductScanningTest()
    {
        // The raw pointer is taken before the move, because ownership then passes to the plug-in
        // registry while the tests still need to set errors and show codes through it.
        auto owned = std::make_unique<FakeCameraScanning>();
        cameras = owned.get();
        plugins.add(QString(CameraScanning::kPluginName), std::move(owned));
        backend.on("GET", "/products",
                   FakeResponse::json(R"({"data":[],"total":0,"page":1,)"
                                      R"("limit":20,"totalPages":0})"));
        backend.on("GET", "/products/lookup/:code",
                   FakeResponse::json(R"({"found":true,"source":"global","name":"Mango Juice"})"));
        saveOwnerSession();
    }

    // Starts the application on the first call and only navigates on later ones. findChild accepts
    // a Screen that is already in the tree, so a test that wants a fresh page of the same type
    // must leave the old one first. It throws on failure because gtest's fatal assertions work
    // only in functions returning void.
    template <typename Screen>
    Screen &openAt(const QString &location, int width)
    {
        if (!root)
            start();
        root->resize(width, 800);
        root->show();
        // Keyboard focus in Qt needs an active window, and the bursts rely on setFocus.
        QApplication::setActiveWindow(root.get());
        app().router().go(location);
        Screen *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = root->findChild<Screen *>()) != nullptr; },
                             5000))
            throw std::runtime_error("the page did not open");
        waitForSettledLayout(*root);
        return *screen;
    }

    // Waits past the prefill as well, so a test does not touch a form that is still being filled
    // in.
    ProductNewScreen &openForm(const QString &location, int width)
    {
        ProductNewScreen &screen = openAt<ProductNewScreen>(location, width);
        EXPECT_TRUE(QTest::qWaitFor([&] { return screen.form() && !screen.isPrefilling(); }, 5000));
        return screen;
    }

    // The new-product page of the current location, once its form shows.
    ProductNewScreen *formShown()
    {
        // Null while the form is missing or still prefilling, which lets callers poll it inside
        // qWaitFor.
        auto *screen = shownChild<ProductNewScreen>(*root, QStringLiteral("productNewScreen"));
        return screen && screen->form() && !screen->isPrefilling() ? screen : nullptr;
    }

    // Searched from the root because the scanner is a child of the window, not of the form's
    // screen. Null means that it is closed and gone.
    BarcodeScannerOverlay *scannerPage() { return root->findChild<BarcodeScannerOverlay *>(); }

    ScanningOverlay *notice(QWidget &screen) { return screen.findChild<ScanningOverlay *>(); }

    // A burst of wedge keys shows the notice while it arrives, and the notice takes a tap on
    // `underneath`; `focused` sees the scanner's closing Enter only where the page lets it through.
    void burstOver(QWidget &screen, QWidget *underneath, QWidget *focused, const QString &code,
                   bool enterReaches)
    {
        // First round: three keys bring up the notice, the tap is tried, and the burst ends with
        // nothing added, so the page is still there for the second round.
        focused->setFocus();
        wedgeBurstStart(clock, focused, QStringLiteral("xyz"));
        ASSERT_TRUE(notice(screen) && notice(screen)->isVisible());
        const QString before = location();
        tapWhere(underneath);
        EXPECT_EQ(location(), before) << "the tap went through the notice";
        // A code of three keys opens nothing.
        wedgeBurstEnd(clock, keyTarget(root.get()), QString());
        EXPECT_FALSE(notice(screen)->isVisible());

        // The first round tapped elsewhere and ended on whichever widget took the keys, so focus
        // is set again. Recording starts only here, which keeps the first round's Enter out of the
        // final check.
        focused->setFocus();
        KeysReaching reaching(focused);
        // The code opens another page, and this one goes.
        wedgeBurstStart(clock, focused, code.left(3));
        // The notice may be destroyed together with its page while the burst ends. QPointer turns
        // null then, where a raw pointer would dangle.
        const QPointer<ScanningOverlay> shown = notice(screen);
        ASSERT_TRUE(shown && shown->isVisible());
        // For "ab-12345" the first part is "ab-" and this one "12345". A code of three characters
        // or fewer would leave this part empty and repeat the first round.
        wedgeBurstEnd(clock, focused, code.mid(3));
        EXPECT_TRUE(!shown || !shown->isVisible());
        EXPECT_EQ(reaching.keys.contains(Qt::Key_Return), enterReaches);
    }

    FakeCameraScanning *cameras = nullptr;
};

TEST_F(ProductScanningTest, AWedgeScanOnTheListShowsTheNoticeAndOpensTheFormForTheCode)
{
    ProductsScreen &screen = openAt<ProductsScreen>(QStringLiteral("/products"), 1280);
    auto *add = screen.findChild<QPushButton *>(QStringLiteral("productsAdd"));
    ASSERT_TRUE(add);
    burstOver(screen, add, add, QStringLiteral("ab-12345"), true);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return location() == QStringLiteral("/products/new?barcode=ab-12345"); }, 3000))
        << location().toStdString();
}

TEST_F(ProductScanningTest, AWedgeScanOnTheFormStartsItOverForTheCode)
{
    // The returnTo value is percent-encoded, standing for /purchases/new, and has to survive the
    // scan in that form.
    ProductNewScreen &screen =
        openForm(QStringLiteral("/products/new?returnTo=%2Fpurchases%2Fnew"), 1280);
    auto *save = screen.findChild<QPushButton *>(QStringLiteral("productSave"));
    ASSERT_TRUE(save);
    burstOver(screen, save, save, QStringLiteral("8901234567890"), true);
    // A new screen object proves that the form started over. Only the address of the old screen is
    // compared, as the object itself may be gone, and the later reads go through formShown().
    ASSERT_TRUE(QTest::qWaitFor([&] { return formShown() && formShown() != &screen; }, 5000));
    EXPECT_EQ(formShown()->form()->findChild<QLineEdit *>(QStringLiteral("productBarcode"))->text(),
              QStringLiteral("8901234567890"));
    EXPECT_TRUE(location().contains(QStringLiteral("returnTo=%2Fpurchases%2Fnew")))
        << location().toStdString();
}

TEST_F(ProductScanningTest, NarrowWindowsOfferTheCameraWhoseCodeFillsTheBarcode)
{
    // The button is found while the window is wide, so the check below is about a hidden button
    // and not a missing one. The same page is then narrowed without being reopened, so the button
    // has to follow the resize.
    ProductNewScreen &wide = openForm(QStringLiteral("/products/new"), 1280);
    auto *scan = wide.findChild<QToolButton *>(QStringLiteral("productScanBarcode"));
    ASSERT_TRUE(scan);
    EXPECT_FALSE(scan->isVisible()) << "desktops scan with a wedge";

    root->resize(400, 800);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scan->isVisible(); }, 3000));
    auto *autoGenerate = wide.findChild<QAbstractButton *>(QStringLiteral("productAutoGenerate"));
    autoGenerate->click();
    EXPECT_FALSE(scan->isVisible()) << "a generated code is not scanned";
    autoGenerate->click();
    ASSERT_TRUE(scan->isVisible());

    QTest::mouseClick(scan, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scannerPage() && scannerPage()->isVisible(); }, 3000));
    EXPECT_EQ(scannerPage()->parentWidget(), root->window()) << "over the whole window";
    // Held from before the read, so that the camera's destruction can be observed at the end.
    QPointer<FakeCamera> camera = cameras->latest;
    // This condition is also met while formShown() is null, that is, as soon as the old form is
    // replaced or prefilling. The wait that follows is what guarantees a finished new form.
    ASSERT_TRUE(
        showToCamera(clock, *cameras, "8901234567890", [&] { return formShown() != &wide; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return formShown() != nullptr; }, 5000));
    EXPECT_EQ(formShown()->form()->findChild<QLineEdit *>(QStringLiteral("productBarcode"))->text(),
              QStringLiteral("8901234567890"));
    EXPECT_FALSE(backend.requestsTo("GET", "/products/lookup/8901234567890").isEmpty())
        << "the code was looked up";
    EXPECT_TRUE(QTest::qWaitFor([&] { return camera.isNull(); }, 3000))
        << "a read code closes the camera";
    EXPECT_FALSE(formShown()->isScannerOpen());
}

TEST_F(ProductScanningTest, WithoutACameraTheScannerSaysSoAndTriesAgain)
{
    // Set before the scanner opens, so that its first attempt already fails.
    cameras->nextError = CameraError::unsupported;
    ProductNewScreen &screen = openForm(QStringLiteral("/products/new"), 400);
    QTest::mouseClick(screen.findChild<QToolButton *>(QStringLiteral("productScanBarcode")),
                      Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return scannerPage() &&
                   shownChild<QLabel>(*scannerPage(), QStringLiteral("cameraErrorTitle"));
        },
        3000));
    EXPECT_EQ(shownChild<QLabel>(*scannerPage(), QStringLiteral("cameraErrorTitle"))->text(),
              context().translator->tr(QStringLiteral("scan.unsupportedTitle")).toUpper());
    // Counted before the click, so the retry shows as growth whatever number of starts the opening
    // took.
    const int starts = cameras->latest->starts;
    clickShown(*scannerPage(), QStringLiteral("cameraErrorReset"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return cameras->latest->starts > starts; }, 3000));
    clickShown(*scannerPage(), QStringLiteral("scannerBigClose"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scannerPage() == nullptr; }, 3000));
    EXPECT_FALSE(screen.isScannerOpen());
}

// Takes three pictures per language, named for example product-new-scanner-400x800-ar.png.
TEST_F(ProductScanningTest, Pictures)
{
    for (const char *language : {"en", "ar"}) {
        const QString suffix = QStringLiteral("-400x800-") + QString::fromLatin1(language);
        // On the second pass the English form must be gone first, or openAt would return it at
        // once. On the first pass the application is started here and not in openAt, because the
        // language is set before the page opens.
        if (root) {
            app().router().go(QStringLiteral("/products"));
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !root->findChild<ProductNewScreen *>(); }, 3000));
        } else {
            start();
        }
        context().translator->setLanguage(QString::fromLatin1(language));
        ProductNewScreen &screen = openForm(QStringLiteral("/products/new"), 400);
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("product-new-scan-button") + suffix + ".png");
        QTest::mouseClick(screen.findChild<QToolButton *>(QStringLiteral("productScanBarcode")),
                          Qt::LeftButton);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return scannerPage() && scannerPage()->isVisible(); }, 3000));
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("product-new-scanner") + suffix + ".png");
        clickShown(*scannerPage(), QStringLiteral("scannerBigClose"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scannerPage() == nullptr; }, 3000));

        auto *save = screen.findChild<QPushButton *>(QStringLiteral("productSave"));
        save->setFocus();
        wedgeBurstStart(clock, save, QStringLiteral("890"));
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("product-new-wedge-notice") + suffix + ".png");
        // "890" with nothing added is a three-key code, so it opens no page.
        wedgeBurstEnd(clock, save, QString());
    }
    // The loop ends in Arabic, so the translator is put back to English.
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
