#pragma once

// Codes shown to the fake camera of a screen, as a person holds a product before it. The programs
// that include this link ZXing::ZXing (support/barcode_pictures.h).

#include "support/barcode_pictures.h"
#include "support/fake_camera.h"
#include "support/manual_clock.h"

#include <QTest>
#include <QTimer>

#include <chrono>
#include <string>

namespace corvanta::test {

// Shows the EAN-13 code to the camera open last, 25 frames a second, until `arrived` holds; false
// when it never does. The clock first moves past the scanner's wait between two codes, then on by
// `clockPerFrame` with every frame: a frame of the previous code still being read may be reported
// after the first move and hold this code back for a while of the scanner's clock.
template <typename Condition>
bool showToCamera(ManualClock &clock, FakeCameraScanning &cameras, const std::string &code,
                  Condition arrived,
                  std::chrono::milliseconds clockPerFrame = std::chrono::milliseconds(500))
{
    const QImage picture =
        codeInFrame(ZXing::BarcodeFormat::EAN13, code, Shot().in(QSize(720, 1280)));
    clock.advance(std::chrono::seconds(3));
    QTimer frames;
    QObject::connect(&frames, &QTimer::timeout, [&] {
        // Once the code has arrived the clock stands still, so a frame still being read comes
        // back within the wait between two reads of one code and counts for nothing.
        if (arrived()) {
            frames.stop();
            return;
        }
        clock.advance(clockPerFrame);
        if (cameras.latest)
            cameras.latest->show(picture);
    });
    frames.start(40);
    // The frames are read on a worker thread and reported through the event loop.
    return QTest::qWaitFor(arrived, 10000);
}

} // namespace corvanta::test
