/*
 * Declares a frame source built from a capture session that links a camera to a video sink.
 */
#pragma once

#include "core/platform/camera/camera_frame_source.h"

#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QVideoSink>

class QCamera;

namespace corvanta {

// A camera of Qt Multimedia whose frames come through a video sink.
class QtCameraSource final : public CameraFrameSource
{
    Q_OBJECT

public:
    QtCameraSource(const QCameraDevice &device, QSize resolution, QObject *parent = nullptr);
    ~QtCameraSource() override;

    void start() override;
    void stop() override;
    bool isRunning() const override;
    CameraError error() const override { return _error; }
    TorchState torch() const override;
    void toggleTorch() override;

private:
    QMediaCaptureSession _session;
    QVideoSink _sink;
    // A child of this object: the QObject base deletes it after the session and the sink are gone.
    QCamera *_camera;
    // Stays set after a stop; only the camera becoming active clears it.
    CameraError _error = CameraError::none;
};

} // namespace corvanta
