// Scanning products into promotions: a keyboard-wedge burst at any width, and the camera scan
// session of phones with its counts, price inputs and save.
#include "core/widgets/app_toast.h"
#include "core/widgets/scanner/scan_session_page.h"
#include "core/widgets/scanner/scan_session_row.h"
#include "core/widgets/scanner/scanning_overlay.h"
#include "core/widgets/toast_stack.h"
#include "features/promotions/providers/promotions_provider.h"
#include "features/promotions/screens/promotions_screen.h"
#include "features/promotions/widgets/promo_scan_page.h"
#include "support/camera_reads.h"
#include "support/settled_layout.h"
#include "support/shown_widgets.h"
#include "support/till_fixture.h"
#include "support/untranslated_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

constexpr auto kRiceCode = "8901234567890";
// The wedge test types this same code in two parts, "890" and then "1234567807", so a change here
// has to be made there too.
constexpr auto kOilCode = "8901234567807";

// Runs the promotions page inside a whole till with a fake camera plugged in. A test opens the
// page at a width, shows codes to the camera through read(), and then checks the scan session, the
// page's provider and the requests the fake backend recorded. The session is looked up again at
// each use, because the tests close it and open it again.
class PromotionScanningTest : public TillTest
{
protected:
    PromotionScanningTest()
    {
        // The plain pointer is taken before the move, since `owned` is empty afterwards.
        auto owned = std::make_unique<FakeCameraScanning>();
        cameras = owned.get();
        plugins.add(QString(CameraScanning::kPluginName), std::move(owned));
        // A fixed answer that leaves the catalogue as it is: these tests look at the request and
        // at what the page does after it.
        backend.on("PUT", "/products/bulk-update-prices",
                   FakeResponse::json(R"({"success":true})"));
    }

    // The page at the width, once the till has filled the device's copy of the catalogue.
    PromotionsScreen &open(int width)
    {
        openTill();
        app().router().go(QStringLiteral("/promotions"));
        PromotionsScreen *screen = nullptr;
        // The page counts as open once it exists and its provider has finished loading. Failures
        // throw because gtest's fatal assertions need a function returning void, and this one
        // returns a reference.
        if (!QTest::qWaitFor(
                [&] {
                    screen = root->findChild<PromotionsScreen *>();
                    return screen && !screen->provider().loading();
                },
                5000))
            throw std::runtime_error("the page did not open");
        // The till's wide body has left: the window narrows now.
        resizeAndSettle(width, 800);
        // Qt does not shrink a window below its minimum size, so the width reached is checked: a
        // wider window could show another layout than the one under test.
        if (root->width() != width)
            throw std::runtime_error("the window did not narrow");
        return *screen;
    }

    // Null while no session is open, which the tests use as the sign that it was closed.
    PromoScanPage *scanPage() { return root->findChild<PromoScanPage *>(); }

    template <typename Widget = QWidget>
    Widget *named(const QString &name)
    {
        return shownOrNewestChild<Widget>(*root, name);
    }

    // Shows the code to the camera until the scan session counts the product `count` times.
    void read(const char *code, const char *productId, int count)
    {
        // `count` is the total to reach, not the number of reads: with the rice already at 1,
        // asking for 2 needs one more. A fatal failure here leaves this helper only, and the test
        // goes on with its next line.
        ASSERT_TRUE(
            showToCamera(clock, *cameras, code, [&] { return scanCount(productId) == count; }))
            << productId << " " << scanCount(productId);
    }

    // Tells two empty cases apart: -1 when no session is open and 0 when the open session has not
    // counted the product. A wait for 1 is met by neither.
    int scanCount(const char *productId)
    {
        if (!scanPage())
            return -1;
        for (const ScanSessionItem &item : scanPage()->session().items()) {
            if (item.id == QLatin1String(productId))
                return int(item.quantity);
        }
        return 0;
    }

    // Product ids in the order the session lists them. The session has to be open, as the page is
    // used without a null check.
    QStringList scanOrder()
    {
        QStringList order;
        for (const ScanSessionItem &item : scanPage()->session().items())
            order.append(item.id);
        return order;
    }

    // Each label found replaces the one before, so the last in child order is returned. The text
    // is empty when there is no toast stack or no message in it.
    QString lastToast()
    {
        QString text;
        if (ToastStack *stack = AppToast::stack()) {
            for (QLabel *label : stack->findChildren<QLabel *>(QStringLiteral("toastMessage")))
                text = label->text();
        }
        return text;
    }

    // Owned by `plugins`; the tests use it to show codes and to reach the camera opened last.
    FakeCameraScanning *cameras = nullptr;
};

TEST_F(PromotionScanningTest, PhonesOfferTheCameraInTheToolbarAndTheEmptyState)
{
    open(kDesktopWidth);
    struct Case
    {
        int width;
        bool camera;
    };
    // The camera is offered at 767 pixels and no longer at 768, so these two cases hold the edge.
    // The narrowest width comes last, which leaves the window at 400 pixels with the toggle
    // showing for the checks after the loop.
    for (const Case &each : {Case{1280, false}, Case{1024, false}, Case{768, false},
                             Case{767, true}, Case{400, true}}) {
        SCOPED_TRACE(each.width);
        resize(each.width, 800);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Both buttons have to agree with the case at the same moment; the wait gives the
                // layout time to follow the resize.
                return bool(shownChild<QPushButton>(*root, QStringLiteral("promoScanToggle"))) ==
                           each.camera &&
                       bool(shownChild<QPushButton>(*root, QStringLiteral("promoEmptyScan"))) ==
                           each.camera;
            },
            3000));
    }
    auto *toggle = named<QPushButton>(QStringLiteral("promoScanToggle"));
    EXPECT_EQ(toggle->accessibleName(), context().translator->tr(QStringLiteral("promo.scan")));
    // The cast gives both entries one type, which the braced list needs in a range loop.
    for (const QWidget *square :
         {static_cast<QWidget *>(toggle), named(QStringLiteral("promoAdd"))})
        EXPECT_EQ(square->width(), square->height()) << square->objectName().toStdString();
    EXPECT_TRUE(named(QStringLiteral("promoEmptyIcon"))) << "the empty state has its icon";
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() && scanPage()->isVisible(); }, 3000));
    QTest::mouseClick(toggle, Qt::LeftButton);
    // A page that was merely hidden would still be found among the root's children, so null means
    // it has really left them.
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000))
        << "the toggle closes the session it opened";
}

TEST_F(PromotionScanningTest, TheCameraSessionCountsScansTakesPricesAndSaves)
{
    PromotionsScreen &screen = open(400);
    clickShown(*root, QStringLiteral("promoEmptyScan"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() && scanPage()->isVisible(); }, 3000));
    // The session lies directly on the window and not inside the promotions screen, so it is no
    // part of that screen's layout.
    EXPECT_EQ(scanPage()->parentWidget(), root->window());

    // Rice, oil, rice: the counts end at 2 and 1, and the third read moves the rice back in front
    // of the oil.
    read(kRiceCode, "p1", 1);
    read(kOilCode, "p4", 1);
    read(kRiceCode, "p1", 2);
    EXPECT_EQ(scanOrder(), (QStringList{QStringLiteral("p1"), QStringLiteral("p4")}))
        << "the most recent scan first";
    EXPECT_EQ(scanPage()->session().highlightId(), QStringLiteral("p1"));
    EXPECT_EQ(screen.provider().rows().size(), 2) << "a product scanned twice is listed once";

    // The session's price input and the list's are one.
    auto *price = named<QLineEdit>(QStringLiteral("promoScanPrice_p1"));
    ASSERT_TRUE(price);
    price->setFocus();
    QTest::keyClicks(price, QStringLiteral("30"));
    for (const Product &row : screen.provider().rows()) {
        if (row.id == QLatin1String("p1")) {
            EXPECT_EQ(screen.provider().priceValue(row), 30.0);
        }
    }
    // Comparing pointers shows that the field was not rebuilt when its price changed. A new field
    // would lose the keyboard in the middle of a number.
    EXPECT_EQ(named<QLineEdit>(QStringLiteral("promoScanPrice_p1")), price)
        << "the input typed in stays";
    EXPECT_EQ(named<QLineEdit>(QStringLiteral("promoPrice_p1"))->text(), QStringLiteral("30"));
    // The rice is first because it was scanned last. Its 30 at 25 percent off fits a regular price
    // of 40: (40 - 30) / 40 = 0.25.
    EXPECT_EQ(*scanPage()->session().items().first().amountText,
              context().translator->trParams(QStringLiteral("promo.percentOff"),
                                             {{QStringLiteral("pct"), QStringLiteral("25")}}));

    auto *save = named<QPushButton>(QStringLiteral("promoScanSave"));
    // The button is enabled although the oil has no price: the missing price is reported when it
    // is pressed.
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return lastToast() == context().translator->tr(QStringLiteral("promo.missingPrice"));
        },
        3000))
        << "the oil has no price yet";
    QTest::keyClicks(named<QLineEdit>(QStringLiteral("promoScanPrice_p4")), QStringLiteral("150"));
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return lastToast() == context().translator->tr(QStringLiteral("common.saved")); },
        5000));
    // Save was pressed twice and one request went out, so the refused press sent nothing.
    EXPECT_EQ(backend.requestsTo("PUT", QStringLiteral("/products/bulk-update-prices")).size(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !save->isEnabled(); }, 3000))
        << "nothing is left to save";

    // Taken before the session closes. A QPointer turns null when its object is deleted, which is
    // how the camera's end is seen below.
    QPointer<FakeCamera> camera = cameras->latest;
    clickShown(*scanPage(), QStringLiteral("promoScanDone"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000));
    EXPECT_TRUE(camera.isNull()) << "the closed session has no camera that could report";
    EXPECT_FALSE(screen.isScannerOpen());
}

TEST_F(PromotionScanningTest, AWedgeBurstShowsTheNoticeTakesTapsAndItsEnterAndAddsTheProduct)
{
    PromotionsScreen &screen = open(kDesktopWidth);
    auto *add = named<QPushButton>(QStringLiteral("promoAdd"));
    // The button has the keyboard when the burst begins, so the scanner's keys arrive at a widget
    // that could act on them itself.
    add->setFocus();
    wedgeBurstStart(clock, add, QStringLiteral("xyz"));
    auto *notice = screen.findChild<ScanningOverlay *>();
    ASSERT_TRUE(notice && notice->isVisible());
    // The tap is aimed at the button's place, where the notice now lies; a tap passing through
    // would open the product picker.
    tapWhere(add);
    EXPECT_FALSE(shownChild<QWidget>(*root, QStringLiteral("promoProductPicker")))
        << "the tap went through the notice";
    wedgeBurstEnd(clock, keyTarget(root.get()), QString());
    EXPECT_FALSE(notice->isVisible());

    add->setFocus();
    // Records the keys that get through to the button during the second burst, so that the Enter
    // ending it can be looked for.
    KeysReaching reaching(add);
    wedgeBurstStart(clock, add, QStringLiteral("890"));
    EXPECT_TRUE(notice->isVisible());
    wedgeBurstEnd(clock, add, QStringLiteral("1234567807"));
    EXPECT_FALSE(notice->isVisible());
    EXPECT_FALSE(reaching.keys.contains(Qt::Key_Return)) << "the scanner's Enter is the page's";
    // The price input of p4 appears once the two parts were joined to the oil's code and its
    // product was added to the list.
    EXPECT_TRUE(QTest::qWaitFor([&] { return named(QStringLiteral("promoPrice_p4")); }, 3000));
}

TEST_F(PromotionScanningTest, Pictures)
{
    open(400);
    for (const char *language : {"en", "ar"}) {
        const QString suffix = QStringLiteral("-400x800-") + QString::fromLatin1(language);
        context().translator->setLanguage(QString::fromLatin1(language));
        ASSERT_TRUE(QTest::qWaitFor([&] { return untranslatedTexts(*root).isEmpty(); }, 3000));
        waitForSettledLayout(*root);
        // Taken in the first round only: the products scanned there stay listed, so the second
        // round has no empty state to picture.
        if (language == QLatin1String("en"))
            saveCheckedPicture(*root, QStringLiteral("promotions-empty-scan") + suffix + ".png");
        clickShown(*root, QStringLiteral("promoScanToggle"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() && scanPage()->isVisible(); }, 3000));
        if (language == QLatin1String("en")) {
            read(kRiceCode, "p1", 1);
            read(kOilCode, "p4", 1);
        }
        // The counts are the visit's: they go on in the second session.
        read(kRiceCode, "p1", language == QLatin1String("en") ? 2 : 3);
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("promotions-scan-session") + suffix + ".png");
        clickShown(*scanPage(), QStringLiteral("promoScanDone"));
        // The next round clicks the same toggle, which closes a session that is open, so this one
        // has to be gone first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return scanPage() == nullptr; }, 3000));
        waitForSettledLayout(*root);
        saveCheckedPicture(*root, QStringLiteral("promotions-scan-toggle") + suffix + ".png");
    }
    context().translator->setLanguage(QStringLiteral("en"));
}

} // namespace
