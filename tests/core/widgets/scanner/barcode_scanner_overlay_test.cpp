/*
 * Runs the camera scanner view, the portal that shows it over a window, and two notices, with a
 * fake camera and a clock moved by hand. A picture given to the fake camera makes the view's
 * scanner emit `detected`; the view then decides whether the code goes on to `onDetect`, and the
 * tests check what got through. Camera errors and torch states are set on `cameras` before a view
 * is made. The portal acts on new inputs in a later turn of the event loop, so its tests process
 * events before they look at the page.
 */
#include "core/platform/camera/camera_scanner.h"
#include "core/widgets/scanner/barcode_lookup_overlay.h"
#include "core/widgets/scanner/barcode_scanner_overlay.h"
#include "core/widgets/scanner/camera_preview.h"
#include "core/widgets/scanner/scanner_portal.h"
#include "core/widgets/scanner/scanning_overlay.h"

#include "scanner_fixture.h"
#include "support/barcode_pictures.h"
#include "support/checked_picture.h"
#include "support/settled_layout.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

namespace {

// Inputs of the scanner view, changed from the defaults by `change`.
BarcodeScannerOverlay::Inputs
overlayInputs(const std::function<void(BarcodeScannerOverlay::Inputs &)> &change = {})
{
    BarcodeScannerOverlay::Inputs inputs;
    // An empty function is the default, and calling one would throw.
    if (change)
        change(inputs);
    return inputs;
}

class ScannerOverlayTest : public ScannerTest
{
protected:
    QString labelText(QWidget &root, const char *name)
    {
        auto *label = root.findChild<QLabel *>(QString::fromLatin1(name));
        // A missing label gives an empty text, so the comparison fails instead of the test
        // crashing.
        return label ? label->text() : QString();
    }

    // Shows a picture to the open camera until the view has handled the detection that follows.
    void showCode(const QImage &picture)
    {
        // A failed ASSERT leaves this helper alone; the calling test goes on to its next check.
        ASSERT_TRUE(cameras.latest);
        QSignalSpy detected(&overlay->scanner(), &CameraScanner::detected);
        // Reads happen once per interval: a picture shown in between is only previewed.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                // Each attempt shows the picture again and waits up to 60 ms, until a detection
                // comes or 3 seconds have passed in total.
                cameras.latest->show(picture);
                return detected.wait(60);
            },
            3000));
    }

    // A member of the derived class, so it is destroyed before the members of ScannerTest.
    std::unique_ptr<BarcodeScannerOverlay> overlay;
    QStringList codes;
    int closes = 0;
};

TEST_F(ScannerOverlayTest, AcceptsACodeOnceWhileItStaysInViewAndIgnoresItWhilePaused)
{
    overlay = std::make_unique<BarcodeScannerOverlay>(
        app, overlayInputs([this](BarcodeScannerOverlay::Inputs &inputs) {
            inputs.onDetect = [this](const QString &code) { codes.append(code); };
            inputs.bare = true;
        }));
    showInWindow(*overlay, {400, 300});
    ASSERT_EQ(cameras.latest->starts, 1);
    const QImage ean = codeInFrame(ZXing::BarcodeFormat::EAN13, "8901234567890", {});

    showCode(ean);
    EXPECT_EQ(codes, QStringList{QStringLiteral("8901234567890")});
    // Read again and again while it stays in view: dropped until two seconds have passed.
    clock.advance(500ms);
    showCode(ean);
    clock.advance(1000ms);
    showCode(ean);
    EXPECT_EQ(codes.size(), 1);
    clock.advance(500ms);
    showCode(ean);
    EXPECT_EQ(codes.size(), 2);

    // These inputs are built anew, not changed from the ones before: `bare` falls back to its
    // default and onDetect has to be given again.
    overlay->setInputs(overlayInputs([this](BarcodeScannerOverlay::Inputs &inputs) {
        inputs.onDetect = [this](const QString &code) { codes.append(code); };
        inputs.paused = true;
    }));
    // Five seconds and a different code rule out the waiting times, so the pause alone keeps the
    // count at 2. showCode() still succeeds, because the scanner reports codes during a pause and
    // the view drops them.
    clock.advance(5s);
    showCode(codeInFrame(ZXing::BarcodeFormat::Code128, "TEA-0001", {}));
    EXPECT_EQ(codes.size(), 2);
}

TEST_F(ScannerOverlayTest, WithoutACameraItSaysSoAndTheButtonTriesAgain)
{
    // Has to be set before the view opens its camera.
    cameras.nextError = CameraError::unsupported;
    overlay = std::make_unique<BarcodeScannerOverlay>(
        app, overlayInputs([this](BarcodeScannerOverlay::Inputs &inputs) {
            inputs.onClose = [this] { ++closes; };
            inputs.fullScreen = true;
        }));
    showInWindow(*overlay, {1280, 720});
    EXPECT_EQ(labelText(*overlay, "cameraErrorTitle"), QStringLiteral("CAMERA UNAVAILABLE"));
    EXPECT_FALSE(overlay->findChild<QToolButton *>(QStringLiteral("scannerTorch"))->isVisible());
    EXPECT_FALSE(overlay->preview()->aiming());
    QTest::mouseClick(overlay->findChild<QPushButton *>(QStringLiteral("cameraErrorReset")),
                      Qt::LeftButton);
    // Trying again stops the failed camera and starts the same one: `starts` is 2 on one object,
    // not 1 on a new one.
    EXPECT_EQ(cameras.latest->stops, 1);
    EXPECT_EQ(cameras.latest->starts, 2);
    QTest::mouseClick(overlay->findChild<QPushButton *>(QStringLiteral("scannerBigClose")),
                      Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(ScannerOverlayTest, ErrorKindsHaveTheirOwnTexts)
{
    const struct
    {
        CameraError error;
        const char *title;
    } cases[] = {
        {CameraError::permissionDenied, "CAMERA ACCESS DENIED"},
        {CameraError::unsupported, "CAMERA UNAVAILABLE"},
        {CameraError::other, "CAMERA ERROR"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        cameras.nextError = c.error;
        // The new view is built before the assignment destroys the old one, so for a moment two of
        // them exist.
        overlay = std::make_unique<BarcodeScannerOverlay>(app, BarcodeScannerOverlay::Inputs{});
        showInWindow(*overlay, {600, 500});
        EXPECT_EQ(labelText(*overlay, "cameraErrorTitle"), QString::fromLatin1(c.title));
    }
}

TEST_F(ScannerOverlayTest, TheTorchButtonFollowsTheCamera)
{
    // Without a torch the hidden button is the whole check. In the second case one click takes the
    // torch from off to on, and the button's `torchOn` property has to follow.
    const struct
    {
        TorchState torch;
        bool shown;
    } cases[] = {{TorchState::unavailable, false}, {TorchState::off, true}};
    for (const auto &c : cases) {
        cameras.nextTorch = c.torch;
        overlay = std::make_unique<BarcodeScannerOverlay>(app, BarcodeScannerOverlay::Inputs{});
        showInWindow(*overlay, {600, 500});
        auto *torch = overlay->findChild<QToolButton *>(QStringLiteral("scannerTorch"));
        EXPECT_EQ(torch->isVisible(), c.shown);
        if (c.shown) {
            QTest::mouseClick(torch, Qt::LeftButton);
            EXPECT_EQ(cameras.latest->torch(), TorchState::on);
            EXPECT_EQ(torch->property("torchOn"), QVariant(true));
        }
    }
}

TEST_F(ScannerOverlayTest, CloseControlsNeedAnOwnerThatCloses)
{
    overlay = std::make_unique<BarcodeScannerOverlay>(
        app,
        overlayInputs([](BarcodeScannerOverlay::Inputs &inputs) { inputs.fullScreen = true; }));
    showInWindow(*overlay, {600, 700});
    // With no onClose there is nobody to close the view, so the button is there but disabled.
    EXPECT_FALSE(overlay->findChild<QToolButton *>(QStringLiteral("scannerClose"))->isEnabled());
    // The same view enables its button when new inputs bring an onClose; it need not be rebuilt.
    overlay->setInputs(overlayInputs(
        [this](BarcodeScannerOverlay::Inputs &inputs) { inputs.onClose = [this] { ++closes; }; }));
    QTest::mouseClick(overlay->findChild<QToolButton *>(QStringLiteral("scannerClose")),
                      Qt::LeftButton);
    EXPECT_EQ(closes, 1);
}

TEST_F(ScannerOverlayTest, Pictures)
{
    const QImage ean = codeInFrame(ZXing::BarcodeFormat::EAN13, "8901234567890", {});
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        // Comes before the view is built, so that its texts are made in this language.
        useLanguage(language);
        const Qt::LayoutDirection direction =
            language == QLatin1String("ar") ? Qt::RightToLeft : Qt::LeftToRight;
        for (const QSize &size : {QSize(1280, 720), QSize(400, 800)}) {
            const QString suffix =
                QStringLiteral("-%1x%2-%3.png").arg(size.width()).arg(size.height()).arg(language);
            overlay = std::make_unique<BarcodeScannerOverlay>(
                app, overlayInputs([](BarcodeScannerOverlay::Inputs &inputs) {
                    inputs.onClose = [] {};
                    inputs.fullScreen = true;
                }));
            showInWindow(*overlay, size, direction);
            cameras.latest->show(ean);
            // Waits until the frame has arrived as a preview, or the saved picture could lack the
            // camera image.
            ASSERT_TRUE(QTest::qWaitFor([&] { return !overlay->scanner().preview().isNull(); }));
            waitForSettledLayout(*overlay);
            saveCheckedPicture(*overlay, QStringLiteral("scanner-card") + suffix);

            cameras.nextError = CameraError::unsupported;
            overlay = std::make_unique<BarcodeScannerOverlay>(
                app, overlayInputs([](BarcodeScannerOverlay::Inputs &inputs) {
                    inputs.onClose = [] {};
                    inputs.fullScreen = true;
                }));
            showInWindow(*overlay, size, direction);
            saveCheckedPicture(*overlay, QStringLiteral("scanner-no-camera") + suffix);
            // Back to none, or the next round would take its scanner-card picture with a failing
            // camera.
            cameras.nextError = CameraError::none;
        }
    }
}

// A portal that a test opens and closes, inside a window that stands for the application.
ScannerPortal::Inputs portalInputs(bool open)
{
    // The builder stays unset, which makes the portal show its own scanner view.
    ScannerPortal::Inputs inputs;
    inputs.open = open;
    return inputs;
}

// A visible window of 600 by 500 with a portal on it. The portal starts without inputs, so a page
// appears after a test has called setInputs() and let the event loop run.
class ScannerPortalTest : public ScannerTest
{
protected:
    ScannerPortalTest()
    {
        window.resize(600, 500);
        window.show();
        portal = new ScannerPortal(app, &window);
    }

    BarcodeScannerOverlay *shownScanner()
    {
        // Null while there is no page, and also when the page is some other widget.
        return qobject_cast<BarcodeScannerOverlay *>(portal->page());
    }

    QWidget window;
    // A raw pointer that the fixture does not delete; one test deletes it before the window goes.
    ScannerPortal *portal;
};

TEST_F(ScannerPortalTest, ShowsTheDefaultScannerOverEverythingOneTurnAfterOpening)
{
    portal->setInputs(portalInputs(true));
    EXPECT_EQ(portal->page(), nullptr);
    QCoreApplication::processEvents();
    ASSERT_NE(shownScanner(), nullptr);
    EXPECT_EQ(portal->page()->parentWidget(), &window);
    EXPECT_EQ(portal->page()->geometry(), window.rect());
    EXPECT_TRUE(portal->page()->isVisible());
    EXPECT_EQ(cameras.latest->starts, 1);
    // The page has to follow later size changes of the window, not just take its size once.
    window.resize(700, 520);
    QCoreApplication::processEvents();
    EXPECT_EQ(portal->page()->geometry(), window.rect());
}

TEST_F(ScannerPortalTest, ClosingDeletesThePageAndReleasesItsCamera)
{
    portal->setInputs(portalInputs(true));
    QCoreApplication::processEvents();
    // A QPointer turns null when its object is destroyed, which is how the release of the camera
    // shows.
    QPointer<FakeCamera> camera = cameras.latest;
    // Without this check, a camera that was not there to begin with would pass the isNull() test
    // below.
    ASSERT_TRUE(camera);
    portal->setInputs(portalInputs(false));
    QCoreApplication::processEvents();
    EXPECT_EQ(portal->page(), nullptr);
    EXPECT_TRUE(camera.isNull());
    // Opening again makes a new page with a camera of its own.
    portal->setInputs(portalInputs(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(cameras.opened, 2);
    // Deleting the portal removes its page too.
    QPointer<QWidget> page = portal->page();
    delete portal;
    EXPECT_TRUE(page.isNull());
}

TEST_F(ScannerPortalTest, OpenedAndClosedWithinOneTurnShowsNothing)
{
    portal->setInputs(portalInputs(true));
    portal->setInputs(portalInputs(false));
    // The delayed turn has to go by the latest inputs, so that no camera is opened even for a
    // moment.
    QCoreApplication::processEvents();
    EXPECT_EQ(portal->page(), nullptr);
    EXPECT_EQ(cameras.opened, 0);
}

TEST_F(ScannerPortalTest, ABuilderThatMakesNothingGetsTheDefaultScannerAndPausingReachesIt)
{
    QStringList codes;
    int built = 0;
    // Both uses pass the same builder and callback and differ in `paused` alone.
    const auto inputs = [&](bool paused) {
        return ScannerPortal::Inputs{
            .builder = [&built]() -> QWidget * {
                ++built;
                return nullptr;
            },
            .open = true,
            .onDetect = [&codes](const QString &code) { codes.append(code); },
            .onClose = nullptr,
            .paused = paused};
    };
    portal->setInputs(inputs(true));
    QCoreApplication::processEvents();
    EXPECT_EQ(built, 1);
    ASSERT_NE(shownScanner(), nullptr);
    QSignalSpy detected(&shownScanner()->scanner(), &CameraScanner::detected);
    const QImage code = codeInFrame(ZXing::BarcodeFormat::Code128, "TEA-0001", {});
    ASSERT_TRUE(QTest::qWaitFor([&] {
        cameras.latest->show(code);
        return detected.wait(60);
    }));
    // The scanner has detected the code, yet the paused view passes nothing on.
    EXPECT_TRUE(codes.isEmpty());
    portal->setInputs(inputs(false));
    // Codes are held back for a while after unpausing. This one was dropped earlier, not accepted,
    // so a second is enough for it to get through.
    clock.advance(1s);
    detected.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] {
        cameras.latest->show(code);
        return detected.wait(60);
    }));
    EXPECT_EQ(codes, QStringList{QStringLiteral("TEA-0001")});
    // New inputs reach an open page as it stands; the builder is not asked again.
    EXPECT_EQ(built, 1);
}

TEST_F(ScannerPortalTest, ABuiltPageIsShownInsteadOfTheDefault)
{
    auto *own = new QLabel(QStringLiteral("own page"));
    ScannerPortal::Inputs inputs = portalInputs(true);
    inputs.builder = [own]() -> QWidget * { return own; };
    portal->setInputs(inputs);
    QCoreApplication::processEvents();
    EXPECT_EQ(portal->page(), own);
    // A default view made on the side would have opened a camera.
    EXPECT_EQ(cameras.opened, 0);
}

// While a wedge scan arrives taps do nothing; while a code is looked up they reach the screen.
TEST_F(ScannerTest, TheScanningNoticeTakesTapsAndTheLookupNoticeLetsThemThrough)
{
    QWidget screen;
    auto *button = new QPushButton(QStringLiteral("Pay"), &screen);
    button->setGeometry(0, 0, 400, 300);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
    // Both notices are created after the button and so lie above it in the stacking order.
    auto *scanning = new ScanningOverlay(*translator, &screen);
    auto *lookup = new BarcodeLookupOverlay(*translator, &screen);
    showInWindow(screen, {400, 300});

    scanning->setShown(true);
    EXPECT_EQ(scanning->geometry(), screen.rect());
    QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(20, 20));
    // QTest hands a click straight to the widget it is given, without asking what lies on top.
    // childAt() does that lookup, so this click goes to the topmost widget at the point, as a real
    // tap would.
    QTest::mouseClick(screen.childAt(20, 20), Qt::LeftButton);
    EXPECT_EQ(clicks, 0);
    // Has to be gone before the second half, where it would take the tap meant for the button.
    scanning->setShown(false);

    lookup->showCode(QStringLiteral("8901234567890"));
    EXPECT_TRUE(lookup->isVisible());
    // childAt() skips widgets that are transparent for mouse events, so finding the button under a
    // visible notice shows that taps pass through.
    EXPECT_EQ(screen.childAt(20, 20), button);
    QTest::mouseClick(screen.childAt(20, 20), Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
    saveCheckedPicture(screen, QStringLiteral("scanner-lookup-notice.png"));
    lookup->showCode(std::nullopt);
    EXPECT_FALSE(lookup->isVisible());
    scanning->setShown(true);
    saveCheckedPicture(screen, QStringLiteral("scanner-scanning-notice.png"));
}

} // namespace
