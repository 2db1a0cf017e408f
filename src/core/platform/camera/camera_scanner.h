#pragma once

#include "core/platform/camera/barcode_reading.h"
#include "core/platform/camera/camera_frame_source.h"

#include <QImage>
#include <QObject>
#include <QSize>
#include <QThreadPool>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>

namespace corvanta {

// The camera scanner controller: owns one camera, turns its frames into a preview and reads codes
// from them on worker threads, and reports on the UI thread. A frame that comes while the
// previous one is still being worked on is dropped, so a slow machine shows fewer frames rather
// than falling behind; a frame is read for codes at most once per analysis interval, and a
// detection report carries the codes of one frame. Deleting the controller stops the camera,
// waits for the work under way and releases the camera.
class CameraScanner : public QObject
{
    Q_OBJECT

public:
    using Decoder = std::function<QList<SeenBarcode>(const CameraFrame &frame)>;

    static constexpr std::chrono::milliseconds kAnalysisInterval{250};
    // The preview is shown in a strip or the upper part of a phone: no larger is needed.
    static constexpr QSize kPreviewBounds{960, 960};

    // Reads codes with readBarcodes() unless a test gives its own decoder.
    explicit CameraScanner(std::unique_ptr<CameraFrameSource> camera, Decoder decoder = {},
                           std::chrono::milliseconds analysisInterval = kAnalysisInterval,
                           QObject *parent = nullptr);
    ~CameraScanner() override;

    void start();
    void stop();
    // Stops the camera and starts it again: the way out of an error.
    void restart();

    bool isRunning() const { return _camera->isRunning(); }
    CameraError error() const { return _camera->error(); }
    TorchState torch() const { return _camera->torch(); }
    void toggleTorch() { _camera->toggleTorch(); }

    // The latest frame for showing; null before the first.
    const QImage &preview() const { return _preview; }

Q_SIGNALS:
    void stateChanged();
    void previewChanged();
    // The codes of one frame; never empty.
    void detected(const QList<SeenBarcode> &barcodes);

private:
    void takeFrame(const CameraFrame &frame);
    bool analysisDue();

    std::unique_ptr<CameraFrameSource> _camera;
    Decoder _decoder;
    const std::chrono::milliseconds _analysisInterval;
    QImage _preview;

    // Touched from the camera's thread. The lock keeps a frame that is arriving from starting work
    // once the controller has begun to go.
    std::mutex _takeLock;
    bool _closing = false;
    QThreadPool _workers;
    std::atomic_bool _previewBusy = false;
    std::atomic_bool _analysisBusy = false;
    std::atomic<std::chrono::steady_clock::rep> _lastAnalysisAt;
};

} // namespace corvanta
