/*
 * Stands in for a camera that cannot run: the first start reveals the stored error and signals
 * once.
 */
#include "core/platform/camera/camera_frame_source.h"

namespace corvanta {

UnavailableCamera::UnavailableCamera(CameraError error, QObject *parent)
    : CameraFrameSource(parent)
    , _error(error)
{}

void UnavailableCamera::start()
{
    if (std::exchange(_reported, true))
        return;
    Q_EMIT stateChanged();
}

} // namespace corvanta
