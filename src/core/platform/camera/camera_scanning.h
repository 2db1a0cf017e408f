#pragma once

#include "core/platform/camera/camera_frame_source.h"
#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QSize>

#include <memory>

namespace corvanta {

// The camera facility of the platform: it opens the camera a scanner reads from. A machine
// without a camera still answers, with a camera that reports itself unsupported.
class CameraScanning : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"camera_scanning"};

    struct Request
    {
        // The size asked of the camera; it picks its nearest format.
        QSize resolution{1280, 720};
        bool backFacing = true;
    };

    virtual std::unique_ptr<CameraFrameSource> openCamera(const Request &request) = 0;
};

} // namespace corvanta
