/*
 * Runs one Qt camera through a capture session into a video sink and turns each sink frame into
 * frameArrived. The constructor wires the parts but does not start the camera; start() and stop()
 * do that. Running and torch state are asked of the camera itself, while the error is kept here by
 * the signal handlers.
 */
#include "core/platform/camera/qt_camera_source.h"

#include <QCamera>
#include <QCameraFormat>

#include <cstdlib>

namespace corvanta {

namespace {

// The format nearest to the size asked for, by the difference of their areas.
std::optional<QCameraFormat> nearestFormat(const QCameraDevice &device, QSize resolution)
{
    std::optional<QCameraFormat> best;
    qint64 bestDistance = 0;
    // Areas are taken in 64 bits so that large sizes do not overflow. For 1280x720 (921600) a
    // 640x480 format lies 614400 away and 1920x1080 lies 1152000 away, so the smaller one wins.
    const qint64 wanted = qint64(resolution.width()) * resolution.height();
    for (const QCameraFormat &format : device.videoFormats()) {
        const QSize size = format.resolution();
        const qint64 distance = std::llabs(qint64(size.width()) * size.height() - wanted);
        // Only a strictly smaller distance replaces the choice, so the first of equally near
        // formats stays.
        if (!best || distance < bestDistance) {
            best = format;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QtCameraSource::QtCameraSource(const QCameraDevice &device, QSize resolution, QObject *parent)
    : CameraFrameSource(parent)
    , _camera(new QCamera(device, this))
{
    if (const std::optional<QCameraFormat> format = nearestFormat(device, resolution))
        _camera->setCameraFormat(*format);
    _camera->setTorchMode(QCamera::TorchOff);
    _session.setCamera(_camera);
    _session.setVideoSink(&_sink);
    connect(_camera, &QCamera::activeChanged, this, [this](bool active) {
        if (active)
            _error = CameraError::none;
        Q_EMIT stateChanged();
    });
    connect(_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error, const QString &) {
        if (error == QCamera::NoError)
            return;
        _error = CameraError::other;
        Q_EMIT stateChanged();
    });
    connect(_camera, &QCamera::torchModeChanged, this, &CameraFrameSource::stateChanged);
    // Direct, so the lambda and the frameArrived emission run in whichever thread the sink signals
    // from, not necessarily the one this object lives in.
    connect(
        &_sink, &QVideoSink::videoFrameChanged, this,
        [this](const QVideoFrame &frame) { Q_EMIT frameArrived(CameraFrame(frame)); },
        Qt::DirectConnection);
}

QtCameraSource::~QtCameraSource()
{
    // The sink is detached before the camera stops, so that frames cease to reach it while the
    // members are still whole.
    _session.setVideoSink(nullptr);
    _camera->stop();
}

void QtCameraSource::start()
{
    _camera->start();
}

void QtCameraSource::stop()
{
    _camera->stop();
}

bool QtCameraSource::isRunning() const
{
    return _camera->isActive();
}

TorchState QtCameraSource::torch() const
{
    if (!_camera->isTorchModeSupported(QCamera::TorchOn))
        return TorchState::unavailable;
    return _camera->torchMode() == QCamera::TorchOn ? TorchState::on : TorchState::off;
}

void QtCameraSource::toggleTorch()
{
    if (torch() == TorchState::unavailable)
        return;
    _camera->setTorchMode(torch() == TorchState::on ? QCamera::TorchOff : QCamera::TorchOn);
}

} // namespace corvanta
