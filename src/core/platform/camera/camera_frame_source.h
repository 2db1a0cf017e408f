#pragma once

#include "core/platform/camera/camera_frame.h"

#include <QObject>

namespace corvanta {

// Why a camera does not run.
enum class CameraError { none, permissionDenied, unsupported, other };

enum class TorchState { unavailable, off, on };

// One camera as the scanner sees it: started and stopped on the UI thread, its state read there,
// and its frames delivered as they come, from whichever thread the camera delivers them on.
class CameraFrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Both take effect when stateChanged() says so.
    virtual void start() = 0;
    virtual void stop() = 0;

    virtual bool isRunning() const = 0;
    virtual CameraError error() const = 0;
    virtual TorchState torch() const = 0;
    virtual void toggleTorch() = 0;

Q_SIGNALS:
    void stateChanged();
    // May be emitted from any thread; receivers connect directly and keep their work short.
    void frameArrived(const CameraFrame &frame);
};

// A camera that cannot run: it reports `error` from its first start.
class UnavailableCamera final : public CameraFrameSource
{
    Q_OBJECT

public:
    explicit UnavailableCamera(CameraError error, QObject *parent = nullptr);

    void start() override;
    void stop() override {}
    bool isRunning() const override { return false; }
    CameraError error() const override { return _reported ? _error : CameraError::none; }
    TorchState torch() const override { return TorchState::unavailable; }
    void toggleTorch() override {}

private:
    CameraError _error;
    bool _reported = false;
};

} // namespace corvanta
