#pragma once

#include "core/platform/camera/camera_scanning.h"

#include <QPointer>

namespace corvanta::test {

// A camera that a test drives: it runs once started, reports what the test sets, and sends the
// pictures the test gives it as its frames.
class FakeCamera final : public CameraFrameSource
{
public:
    void start() override
    {
        ++starts;
        _running = failure == CameraError::none;
        Q_EMIT stateChanged();
    }
    void stop() override
    {
        ++stops;
        _running = false;
        Q_EMIT stateChanged();
    }
    bool isRunning() const override { return _running; }
    CameraError error() const override
    {
        return starts > 0 && !_running ? failure : CameraError::none;
    }
    TorchState torch() const override { return torchState; }
    void toggleTorch() override
    {
        if (torchState == TorchState::unavailable)
            return;
        torchState = torchState == TorchState::on ? TorchState::off : TorchState::on;
        Q_EMIT stateChanged();
    }

    void show(const QImage &picture) { Q_EMIT frameArrived(CameraFrame(picture)); }

    // What the camera fails with when it is started.
    CameraError failure = CameraError::none;
    TorchState torchState = TorchState::off;
    int starts = 0;
    int stops = 0;

private:
    bool _running = false;
};

// The camera facility of a test: every camera it opens is a FakeCamera; the latest one open
// stays reachable until it is deleted.
class FakeCameraScanning final : public CameraScanning
{
public:
    std::unique_ptr<CameraFrameSource> openCamera(const Request &) override
    {
        auto camera = std::make_unique<FakeCamera>();
        camera->failure = nextError;
        camera->torchState = nextTorch;
        latest = camera.get();
        ++opened;
        return camera;
    }

    CameraError nextError = CameraError::none;
    TorchState nextTorch = TorchState::off;
    QPointer<FakeCamera> latest;
    int opened = 0;
};

} // namespace corvanta::test
