/*
 * Takes frames from a camera and turns them into previews and detected codes. Frames arrive on the
 * camera's thread through a direct connection, and takeFrame hands copies to a pool of two
 * workers, whose results are posted back to the scanner's own thread. A busy flag for each kind of
 * work allows one task at a time, so frames arriving meanwhile are dropped for that work instead
 * of piling up.
 */
#include "core/platform/camera/camera_scanner.h"

namespace corvanta {

namespace {

QList<SeenBarcode> readFrame(const CameraFrame &frame)
{
    return readBarcodes(frame.luminance());
}

} // namespace

CameraScanner::CameraScanner(std::unique_ptr<CameraFrameSource> camera, Decoder decoder,
                             std::chrono::milliseconds analysisInterval, QObject *parent)
    : QObject(parent)
    , _camera(std::move(camera))
    , _decoder(decoder ? std::move(decoder) : Decoder(readFrame))
    , _analysisInterval(analysisInterval)
    , _lastAnalysisAt(
          (std::chrono::steady_clock::now() - analysisInterval).time_since_epoch().count())
{
    // One thread shows, one reads: a slow read does not hold the preview up.
    _workers.setMaxThreadCount(2);
    connect(_camera.get(), &CameraFrameSource::stateChanged, this, &CameraScanner::stateChanged);
    connect(
        _camera.get(), &CameraFrameSource::frameArrived, this,
        [this](const CameraFrame &frame) { takeFrame(frame); }, Qt::DirectConnection);
}

CameraScanner::~CameraScanner()
{
    // No frame may reach a half-destroyed controller.
    disconnect(_camera.get(), nullptr, this, nullptr);
    {
        // Taking the lock waits for a takeFrame already under way; a later one sees the flag and
        // starts no work.
        std::lock_guard guard(_takeLock);
        _closing = true;
    }
    _camera->stop();
    // Tasks use this object and its decoder, so they have to end before the members are destroyed.
    _workers.waitForDone();
    _camera.reset();
}

void CameraScanner::start()
{
    _camera->start();
}

void CameraScanner::stop()
{
    _camera->stop();
}

void CameraScanner::restart()
{
    _camera->stop();
    _camera->start();
}

bool CameraScanner::analysisDue()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    auto last = _lastAnalysisAt.load();
    const auto interval =
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(_analysisInterval).count();
    // The constructor sets the last time one interval back, so the first frame is due. With an
    // interval of 100 ms and an analysis at 0, frames at 33 and 66 are refused and one at 100
    // passes.
    if (now - last < interval)
        return false;
    return _lastAnalysisAt.compare_exchange_strong(last, now);
}

void CameraScanner::takeFrame(const CameraFrame &frame)
{
    std::lock_guard guard(_takeLock);
    if (_closing)
        return;
    if (!_previewBusy.exchange(true)) {
        _workers.start([this, frame] {
            QImage shown = frame.picture(kPreviewBounds);
            QMetaObject::invokeMethod(
                this,
                [this, shown = std::move(shown)] {
                    _preview = shown;
                    Q_EMIT previewChanged();
                },
                Qt::QueuedConnection);
            _previewBusy = false;
        });
    }
    if (!_analysisBusy.exchange(true)) {
        if (!analysisDue()) {
            // The exchange above has already claimed the flag; without this release no later frame
            // would be analysed.
            _analysisBusy = false;
            return;
        }
        _workers.start([this, frame] {
            QList<SeenBarcode> seen;
            try {
                seen = _decoder(frame);
            } catch (...) {
                // A frame that cannot be read is one without a code; the next one may do.
            }
            // Signals only when something was seen, so receivers get no empty list.
            if (!seen.isEmpty())
                QMetaObject::invokeMethod(
                    this, [this, seen = std::move(seen)] { Q_EMIT detected(seen); },
                    Qt::QueuedConnection);
            _analysisBusy = false;
        });
    }
}

} // namespace corvanta
