// What reading codes from the camera costs: turning a 1280 × 720 frame into brightness bytes, the
// decoder's time per frame with and without a code, and how long the UI thread goes without
// running while the scanner works through a camera's 30 frames a second.
#include "percentiles.h"
#include "stall_probe.h"

#include "core/platform/camera/barcode_reading.h"
#include "core/platform/camera/camera_scanner.h"
#include "support/barcode_pictures.h"
#include "support/fake_camera.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QVideoFrame>

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// Generated pictures become camera frames, whose brightness bytes go to the barcode reader. Four
// benchmarks repeat one stage of that path on a single prepared frame through timed(), which keeps
// a sample per iteration for the percentiles. The last one runs a whole CameraScanner instead: a
// feeder thread emits frames from a fake camera while this thread keeps its event loop turning
// under a stall probe.
constexpr QSize kFrameSize{1280, 720};

QImage codePicture()
{
    return codeInFrame(ZXing::BarcodeFormat::EAN13, "8901234567890", Shot().width(420).noisy(20));
}

// The picture as a camera delivers it: NV12, the luma plane and interleaved chroma.
QVideoFrame nv12Frame(const QImage &picture)
{
    const QImage luma = picture.convertToFormat(QImage::Format_Grayscale8);
    QVideoFrame frame(QVideoFrameFormat(luma.size(), QVideoFrameFormat::Format_NV12));
    frame.map(QVideoFrame::WriteOnly);
    // Copied row by row because a mapped plane may pad its rows: row y starts at y * bytesPerLine,
    // which can be more than the picture's width.
    for (int y = 0; y < luma.height(); ++y)
        std::memcpy(frame.bits(0) + qsizetype(y) * frame.bytesPerLine(0), luma.constScanLine(y),
                    size_t(luma.width()));
    // 128 is the neutral value of both chroma channels, so the frame is plain grey.
    std::memset(frame.bits(1), 128, size_t(frame.mappedBytes(1)));
    frame.unmap();
    return frame;
}

void timed(benchmark::State &state, const std::function<void()> &work)
{
    std::vector<double> micros;
    QElapsedTimer clock;
    for (auto _ : state) {
        // Restarted for each iteration, so a sample covers one call of work: 2,500,000 ns is kept
        // as 2500 µs.
        clock.start();
        work();
        micros.push_back(double(clock.nsecsElapsed()) / 1000);
    }
    bench::reportPercentiles(state, micros);
}

void nv12FrameToLuminance(benchmark::State &state)
{
    const CameraFrame frame(nv12Frame(codePicture()));
    timed(state, [&] { benchmark::DoNotOptimize(frame.luminance()); });
}

void rgbFrameToLuminance(benchmark::State &state)
{
    // Built straight from the picture, without the NV12 step, to time the conversion from an
    // image.
    const CameraFrame frame(codePicture());
    timed(state, [&] { benchmark::DoNotOptimize(frame.luminance()); });
}

void convertAndDecodeWithCode(benchmark::State &state)
{
    const CameraFrame frame(nv12Frame(codePicture()));
    timed(state, [&] {
        const QList<SeenBarcode> seen = readBarcodes(frame.luminance());
        // The picture holds one code, so any other count marks the run as failed rather than
        // reporting the time of a misread.
        if (seen.size() != 1)
            state.SkipWithError("the code was not read");
    });
}

void convertAndDecodeWithoutCode(benchmark::State &state)
{
    const CameraFrame frame(nv12Frame(frameWithoutCode(kFrameSize, 20, true)));
    timed(state, [&] { benchmark::DoNotOptimize(readBarcodes(frame.luminance())); });
}

// A camera sending 30 frames a second for two seconds, a code in every other second, while the
// UI thread runs its event loop; the reads' own times are noted as they happen.
void uiThreadWhileScanning(benchmark::State &state)
{
    const QVideoFrame withCode = nv12Frame(codePicture());
    const QVideoFrame without = nv12Frame(frameWithoutCode(kFrameSize, 20, true));
    for (auto _ : state) {
        std::mutex lock;
        std::vector<double> reads;
        auto owned = std::make_unique<FakeCamera>();
        // The scanner takes ownership of the camera; this pointer stays usable for the feeder
        // because the thread is joined before the scanner goes out of scope.
        FakeCamera *camera = owned.get();
        CameraScanner scanner(std::move(owned), [&](const CameraFrame &frame) {
            QElapsedTimer clock;
            clock.start();
            QList<SeenBarcode> seen = readBarcodes(frame.luminance());
            // Taken only after decoding, so the lock covers just the note in reads and not the
            // slow work.
            std::lock_guard guard(lock);
            reads.push_back(double(clock.nsecsElapsed()) / 1000);
            return seen;
        });
        int detections = 0;
        QObject::connect(&scanner, &CameraScanner::detected, [&detections] { ++detections; });
        scanner.start();
        bench::StallProbe probe;
        probe.start();
        std::atomic_bool done = false;
        std::thread feeder([&] {
            for (int i = 0; i < 60; ++i) {
                // Frames 0 to 29 carry the code and 30 to 59 do not; with 33 ms after each, the
                // feed lasts at least 1.98 s.
                Q_EMIT camera->frameArrived(CameraFrame((i / 30) % 2 == 0 ? withCode : without));
                std::this_thread::sleep_for(std::chrono::milliseconds(33));
            }
            done = true;
        });
        // processEvents returns when nothing is pending, so done is checked again at once, or
        // after about 5 ms of steady events.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        feeder.join();
        QElapsedTimer settle;
        settle.start();
        // Another 300 ms of event loop, still under the probe, lets work from the last frames
        // arrive before the figures are taken.
        while (settle.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        probe.stop();
        state.counters["ui_stall_ms"] = probe.longestStall();
        state.counters["ui_busy_ms"] = probe.longestBusy();
        state.counters["detections"] = detections;
        // One entry per call of the reader, to be compared with the 60 frames sent.
        state.counters["reads"] = double(reads.size());
        bench::reportPercentiles(state, reads, "read_");
    }
}

} // namespace

BENCHMARK(nv12FrameToLuminance)->Unit(benchmark::kMicrosecond);
BENCHMARK(rgbFrameToLuminance)->Unit(benchmark::kMicrosecond);
BENCHMARK(convertAndDecodeWithCode)->Unit(benchmark::kMillisecond);
BENCHMARK(convertAndDecodeWithoutCode)->Unit(benchmark::kMillisecond);
// One iteration already takes over two seconds, and a further one would overwrite the counters of
// the one before.
BENCHMARK(uiThreadWhileScanning)->Unit(benchmark::kMillisecond)->Iterations(1);
