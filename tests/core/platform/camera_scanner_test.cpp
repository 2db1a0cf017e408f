#include "core/platform/camera/barcode_reading.h"
#include "core/platform/camera/camera_scanner.h"
#include "core/platform/camera/qt_camera_scanning.h"

#include "support/barcode_pictures.h"
#include "support/fake_camera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

using namespace corvanta;
using namespace corvanta::test;

namespace {

struct DecodeCase
{
    const char *name;
    ZXing::BarcodeFormat drawn;
    std::string text;
    Shot shot;
    BarcodeFormat format;
    QString read;
};

// What the scanner must read from a camera's picture, sharp or not, and what it reads it as: an
// UPC-A is reported as UPC-A (not as the EAN-13 with a leading 0 that it also is).
TEST(ReadBarcodes, ReadsProductCodesAsACameraSeesThem)
{
    const DecodeCase cases[] = {
        {"EAN-13 sharp",
         ZXing::BarcodeFormat::EAN13,
         "8901234567890",
         {},
         BarcodeFormat::ean13,
         "8901234567890"},
        {"EAN-13 noisy", ZXing::BarcodeFormat::EAN13, "4006381333931", Shot().noisy(40),
         BarcodeFormat::ean13, "4006381333931"},
        {"EAN-13 blurred", ZXing::BarcodeFormat::EAN13, "8901234567890",
         Shot().width(600).blurred(2), BarcodeFormat::ean13, "8901234567890"},
        {"EAN-13 tilted", ZXing::BarcodeFormat::EAN13, "8901234567890", Shot().rotated(6),
         BarcodeFormat::ean13, "8901234567890"},
        {"EAN-13 upright", ZXing::BarcodeFormat::EAN13, "8901234567890",
         Shot().rotated(90).in(QSize(720, 1280)), BarcodeFormat::ean13, "8901234567890"},
        {"EAN-13 upside down", ZXing::BarcodeFormat::EAN13, "8901234567890", Shot().rotated(180),
         BarcodeFormat::ean13, "8901234567890"},
        {"UPC-A sharp",
         ZXing::BarcodeFormat::UPCA,
         "036000291452",
         {},
         BarcodeFormat::upcA,
         "036000291452"},
        {"UPC-A noisy and blurred", ZXing::BarcodeFormat::UPCA, "036000291452",
         Shot().width(560).blurred(1).noisy(30), BarcodeFormat::upcA, "036000291452"},
        {"Code 128 sharp",
         ZXing::BarcodeFormat::Code128,
         "TEA-0001",
         {},
         BarcodeFormat::code128,
         "TEA-0001"},
        {"Code 128 noisy", ZXing::BarcodeFormat::Code128, "ABC-123-xyz", Shot().noisy(40),
         BarcodeFormat::code128, "ABC-123-xyz"},
        {"Code 128 tilted and blurred", ZXing::BarcodeFormat::Code128, "TEA-0001",
         Shot().width(520).rotated(-5).blurred(1), BarcodeFormat::code128, "TEA-0001"},
        {"Code 128 on a phone's upright frame", ZXing::BarcodeFormat::Code128, "TEA-0001",
         Shot().width(300).in(QSize(400, 800)), BarcodeFormat::code128, "TEA-0001"},
    };
    for (const DecodeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage frame = codeInFrame(c.drawn, c.text, c.shot);
        const QList<SeenBarcode> seen = readBarcodes(CameraFrame(frame).luminance());
        ASSERT_EQ(seen.size(), 1);
        EXPECT_EQ(seen.first().format, c.format);
        EXPECT_EQ(seen.first().rawValue, c.read);
    }
}

TEST(ReadBarcodes, ReadsNothingWhereThereIsNoCode)
{
    const struct
    {
        const char *name;
        QImage frame;
    } cases[] = {
        {"plain grey", frameWithoutCode({1280, 720}, 0, false)},
        {"sensor noise", frameWithoutCode({1280, 720}, 60, false)},
        {"a few bars that are no code", frameWithoutCode({1280, 720}, 10, true)},
        // A QR code is no product code: the scanner does not ask for it.
        {"a QR code", codeInFrame(ZXing::BarcodeFormat::QRCode, "8901234567890", {})},
        {"an empty picture", QImage()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(readBarcodes(CameraFrame(c.frame).luminance()).isEmpty());
    }
}

// The scanner's decoder as a test sees it: where it ran and how often.
struct DecoderLog
{
    std::mutex lock;
    QList<QThread *> threads;
    std::atomic_int calls = 0;
};

CameraScanner::Decoder loggingDecoder(DecoderLog &log, QList<SeenBarcode> answer)
{
    return [&log, answer](const CameraFrame &) {
        {
            std::lock_guard guard(log.lock);
            log.threads.append(QThread::currentThread());
        }
        ++log.calls;
        return answer;
    };
}

TEST(CameraScanner, ReadsOffTheUiThreadAndReportsOnIt)
{
    auto owned = std::make_unique<FakeCamera>();
    FakeCamera &camera = *owned;
    DecoderLog log;
    const SeenBarcode code{BarcodeFormat::ean13, QStringLiteral("8901234567890")};
    CameraScanner scanner(std::move(owned), loggingDecoder(log, {code}));
    QList<QThread *> reportedOn;
    QObject::connect(&scanner, &CameraScanner::detected, &scanner,
                     [&reportedOn] { reportedOn.append(QThread::currentThread()); });
    QSignalSpy detected(&scanner, &CameraScanner::detected);
    QSignalSpy previews(&scanner, &CameraScanner::previewChanged);
    scanner.start();
    EXPECT_TRUE(scanner.isRunning());

    camera.show(frameWithoutCode({640, 360}, 0, false));
    ASSERT_TRUE(detected.wait(2000));
    EXPECT_EQ(detected.first().first().value<QList<SeenBarcode>>(), QList<SeenBarcode>{code});
    std::lock_guard guard(log.lock);
    ASSERT_EQ(log.threads.size(), 1);
    EXPECT_NE(log.threads.first(), QThread::currentThread());
    EXPECT_EQ(reportedOn, QList<QThread *>{QThread::currentThread()});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !scanner.preview().isNull(); }, 2000));
    EXPECT_EQ(scanner.preview().size(), QSize(640, 360));
}

// A camera delivers 30 frames a second; reading each would keep a core busy and report the same
// code in a burst. Frames are read at most once per analysis interval, the rest only shown.
TEST(CameraScanner, ReadsAtMostOneFramePerAnalysisInterval)
{
    auto owned = std::make_unique<FakeCamera>();
    FakeCamera &camera = *owned;
    DecoderLog log;
    auto scanner = std::make_unique<CameraScanner>(std::move(owned), loggingDecoder(log, {}));
    scanner->start();
    const QImage frame = frameWithoutCode({320, 180}, 0, false);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 900) {
        camera.show(frame);
        // The camera's pace; the scanner reads the steady clock, no seam to drive.
        QTest::qWait(10);
    }
    // Deleting it waits for the reads it handed out.
    scanner.reset();
    // Reads start at 0, 250, 500 and 750 ms at the most.
    EXPECT_GE(log.calls.load(), 2);
    EXPECT_LE(log.calls.load(), 4);
}

TEST(CameraScanner, DeletingItStopsTheCameraAndWaitsForTheReadUnderWay)
{
    auto owned = std::make_unique<FakeCamera>();
    QPointer<FakeCamera> camera = owned.get();
    std::atomic_bool reading = false;
    std::atomic_bool finished = false;
    auto scanner = std::make_unique<CameraScanner>(std::move(owned), [&](const CameraFrame &) {
        reading = true;
        QThread::msleep(150);
        finished = true;
        return QList<SeenBarcode>{{BarcodeFormat::ean13, QStringLiteral("8901234567890")}};
    });
    scanner->start();
    camera->show(frameWithoutCode({320, 180}, 0, false));
    ASSERT_TRUE(QTest::qWaitFor([&] { return reading.load(); }, 2000));
    scanner.reset();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(camera.isNull());
    // The report of the read that finished while the scanner went is dropped, not delivered to a
    // deleted object.
    QCoreApplication::sendPostedEvents();
}

// A camera error reported for one frame's read is a frame without codes: reading goes on.
TEST(CameraScanner, AFailedReadIsAFrameWithoutCodes)
{
    auto owned = std::make_unique<FakeCamera>();
    FakeCamera &camera = *owned;
    std::atomic_int calls = 0;
    CameraScanner scanner(
        std::move(owned),
        [&calls](const CameraFrame &) -> QList<SeenBarcode> {
            const int call = ++calls;
            if (call == 1)
                throw std::runtime_error("unreadable frame");
            if (call == 2)
                return {{BarcodeFormat::code128, QStringLiteral("TEA-0001")}};
            return {};
        },
        std::chrono::milliseconds(0));
    QSignalSpy detected(&scanner, &CameraScanner::detected);
    scanner.start();
    const QImage frame = frameWithoutCode({320, 180}, 0, false);
    camera.show(frame);
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls.load() >= 1; }, 10000));
    // Frames that come while the failed read is still winding up are passed over, as always:
    // frames are shown until one is read.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            camera.show(frame);
            return !detected.isEmpty();
        },
        10000));
    ASSERT_EQ(detected.size(), 1);
    EXPECT_EQ(detected.first().first().value<QList<SeenBarcode>>().first().rawValue,
              QStringLiteral("TEA-0001"));
}

// This machine and CI have no camera: the camera that opens says it cannot run, and opening it,
// starting it and deleting it neither blocks nor crashes.
TEST(QtCameraScanning, AMachineWithoutACameraGetsAnUnsupportedCamera)
{
    QtCameraScanning cameras;
    std::unique_ptr<CameraFrameSource> camera = cameras.openCamera({});
    if (!dynamic_cast<UnavailableCamera *>(camera.get()))
        GTEST_SKIP() << "this machine has a camera";
    QSignalSpy changed(camera.get(), &CameraFrameSource::stateChanged);
    camera->start();
    EXPECT_FALSE(camera->isRunning());
    EXPECT_EQ(camera->error(), CameraError::unsupported);
    EXPECT_EQ(camera->torch(), TorchState::unavailable);
    EXPECT_EQ(changed.size(), 1);
    camera->stop();
}

} // namespace
