#pragma once

#include "core/platform/camera/camera_scanning.h"

namespace corvanta {

// Cameras through Qt Multimedia. Where the machine has no camera, or the media framework that Qt
// builds on lacks what a camera needs (creating one there crashes the program), the camera it
// opens reports itself unsupported.
class QtCameraScanning final : public CameraScanning
{
public:
    std::unique_ptr<CameraFrameSource> openCamera(const Request &request) override;
};

} // namespace corvanta
