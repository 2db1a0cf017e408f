// The camera scanner of the till's phone body: a scan session over the active cart.
#include "support/camera_reads.h"
#include "support/fake_camera.h"
#include "support/shown_widgets.h"
#include "support/till_fixture.h"

#include "core/shop/money_format.h"
#include "core/shop/units.h"
#include "core/widgets/scanner/scan_session_page.h"
#include "core/widgets/scanner/scan_session_row.h"
#include "features/pos/widgets/pos_scan_page.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// Runs the phone till with a camera driven by the test. Codes are shown to the fake camera, and
// the results are read from the scan page's rows and from the cart behind it.
class TillPhoneScanTest : public TillTest
{
protected:
    TillPhoneScanTest()
    {
        // The plain pointer is taken before ownership moves to the plugin registry. From then on
        // the registry owns the fake, and the tests only steer it.
        auto owned = std::make_unique<FakeCameraScanning>();
        cameras = owned.get();
        plugins.add(QString(CameraScanning::kPluginName), std::move(owned));
    }

    // Null while no scanner page exists, which the tests use as proof that it has closed.
    PosScanPage *scanPage() { return root->findChild<PosScanPage *>(); }

    PosScanPage &openScanner()
    {
        QTest::mouseClick(root->findChild<QToolButton *>(QStringLiteral("posScannerToggle")),
                          Qt::LeftButton);
        // Throws because gtest's fatal assertions cannot be used in a function that returns a
        // value. The reference is good only until the page closes.
        if (!QTest::qWaitFor([this] { return scanPage() && scanPage()->isVisible(); }, 2000))
            throw std::runtime_error("the scan page did not open");
        return *scanPage();
    }

    // Holds the code before the camera until the till has added it.
    void showToCamera(const std::string &code, const char *productId)
    {
        // Success is a rise over the starting quantity, not a fixed number, so the same code can
        // be shown again for a product already in the cart.
        const double before = quantityOf(productId);
        // The qualifier is needed: inside the class the plain name finds this method and not the
        // free function.
        ASSERT_TRUE(test::showToCamera(
            clock, *cameras, code, [&] { return quantityOf(productId) > before; }, 0ms));
    }

    // Needs an open scanner, since the page is used without a check.
    QPushButton *footerButton(const char *name)
    {
        return scanPage()->findChild<QPushButton *>(QString::fromLatin1(name));
    }

    FakeCameraScanning *cameras = nullptr;
};

// Scans two products, one of them twice, then edits through a row and closes the page. The rows
// and the cart must agree at each step.
TEST_F(TillPhoneScanTest, TheCameraAddsScannedProductsAndTheRowsEditTheCart)
{
    openTill(400);
    PosScanPage &page = openScanner();
    EXPECT_EQ(page.parentWidget(), root->window());
    EXPECT_FALSE(footerButton("posScanViewOrder")->isEnabled());
    EXPECT_EQ(page.findChild<QLabel *>(QStringLiteral("posScanTotal"))->text(),
              formatTotal(0, *context().format));

    showToCamera("8901234567890", "p1");
    showToCamera("8901234567807", "p4");
    showToCamera("8901234567890", "p1");
    EXPECT_EQ(quantityOf("p1"), 2);
    EXPECT_EQ(quantityOf("p4"), 1);
    EXPECT_TRUE(footerButton("posScanViewOrder")->isEnabled());
    // Newest line first; a scanned product already in the cart keeps its row.
    QStringList order;
    for (const CartItem &line : cart().items())
        order.prepend(line.lineId);
    EXPECT_EQ(page.session()
                  .rowFor(order.first())
                  ->findChild<QLabel *>(QStringLiteral("scanRowTitle"))
                  ->text(),
              QStringLiteral("Soybean Oil"));
    // The highlight follows the latest scan and not the newest line, so it is on p1 here.
    EXPECT_EQ(page.session().highlightId(), cart().items().first().lineId);

    const QString oilLine = cart().items().last().lineId;
    // One step down from a quantity of 1 gives 0, which removes the line and its row. The events
    // are processed next so that the page has caught up before it is read.
    QTest::mouseClick(
        page.session().rowFor(oilLine)->findChild<QToolButton *>(QStringLiteral("scanRowMinus")),
        Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(quantityOf("p4"), 0);
    EXPECT_EQ(page.session().rowFor(oilLine), nullptr);

    // The guarded pointer turns null when the camera is destroyed, which shows that closing the
    // page also lets go of the camera.
    QPointer<FakeCamera> camera = cameras->latest;
    QTest::mouseClick(footerButton("posScanDone"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return scanPage() == nullptr; }, 5000));
    EXPECT_TRUE(camera.isNull());
    EXPECT_FALSE(till()->isScannerOpen());
}

// The line is in the cart before the scanner opens, so the page must also build rows for goods it
// did not scan.
TEST_F(TillPhoneScanTest, LooseGoodsShowTheirUnitAndStepByIt)
{
    openTill(400);
    CartProductInput lentils;
    lentils.productId = QStringLiteral("p3");
    lentils.productName = QStringLiteral("Red Lentils");
    lentils.unitPrice = 120;
    lentils.quantity = 1.5;
    lentils.unit = QStringLiteral("kg");
    lentils.isLooseGood = true;
    cart().addItem(lentils);
    PosScanPage &page = openScanner();
    const QString line = cart().items().first().lineId;
    ScanSessionRow *row = page.session().rowFor(line);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->findChild<QPushButton *>(QStringLiteral("typedQuantityButton"))->text(),
              QStringLiteral("1.5 kg"));
    QTest::mouseClick(row->findChild<QToolButton *>(QStringLiteral("scanRowPlus")), Qt::LeftButton);
    // The step comes from the unit, so a weight does not rise by a fixed count of pieces.
    EXPECT_DOUBLE_EQ(quantityOf("p3"), 1.5 + stepFor(QStringLiteral("kg")));
    // The till's own rise through the row controls is no scan: nothing is highlighted.
    EXPECT_FALSE(page.session().highlightId());
}

TEST_F(TillPhoneScanTest, ViewOrderClosesTheScannerAndOpensTheCart)
{
    openTill(400);
    openScanner();
    showToCamera("8901234567890", "p1");
    QTest::mouseClick(footerButton("posScanViewOrder"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([this] { return scanPage() == nullptr; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            // The lookup can return a sheet that is not on show yet, hence the separate check of
            // its visibility.
            auto *sheet = shownOrNewestChild(*root, QStringLiteral("posCartSheet"));
            return sheet && sheet->isVisible();
        },
        3000));
}

TEST_F(TillPhoneScanTest, Pictures)
{
    openTill(400);
    for (const char *language : {"en", "ar"}) {
        context().translator->setLanguage(QString::fromLatin1(language));
        // The texts are rebuilt through the event queue.
        QCoreApplication::sendPostedEvents();
        openScanner();
        // The cart outlasts the change of language, so it is filled only once: the English picture
        // has p1 at 2, the Arabic one at 3. In both, the last scan is p1, which puts the highlight
        // on the same row.
        if (cart().isEmpty()) {
            showToCamera("8901234567890", "p1");
            showToCamera("8901234567807", "p4");
        }
        showToCamera("8901234567890", "p1");
        saveShot(QStringLiteral("phone-scan-400x800-") + QString::fromLatin1(language));
        QTest::mouseClick(footerButton("posScanDone"), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([this] { return scanPage() == nullptr; }, 5000));
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
