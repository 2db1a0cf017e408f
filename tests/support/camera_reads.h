#pragma once

// Codes shown to the fake camera of a screen, as a person holds a product before it. The programs
// that include this link ZXing::ZXing (support/barcode_pictures.h).

#include "support/barcode_pictures.h"
#include "support/fake_camera.h"
#include "support/manual_clock.h"

#include <QTest>

#include <chrono>
#include <string>

namespace corvanta::test {

// Shows the EAN-13 code to the camera open last, frame after frame, until `arrived` holds; false
// when it never does. The clock first moves past the scanner's wait between two codes.
template <typename Condition>
bool showToCamera(ManualClock &clock, FakeCameraScanning &cameras, const std::string &code,
                  Condition arrived, int timeoutMs = 10000)
{
    const QImage picture =
        codeInFrame(ZXing::BarcodeFormat::EAN13, code, Shot().in(QSize(720, 1280)));
    clock.advance(std::chrono::seconds(3));
    return QTest::qWaitFor(
        [&] {
            // A frame of the previous code still being read may be reported after the move and
            // hold this code back for a while of the scanner's clock: that while passes too.
            clock.advance(std::chrono::milliseconds(500));
            if (cameras.latest)
                cameras.latest->show(picture);
            // The frame is read on a worker thread and reported through the event loop.
            QTest::qWait(40);
            return arrived();
        },
        timeoutMs);
}

} // namespace corvanta::test
