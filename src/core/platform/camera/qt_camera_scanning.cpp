/*
 * Chooses a device for the request in this order: the first one facing the wanted way, the system
 * default, the first in the list.
 */
#include "core/platform/camera/qt_camera_scanning.h"

#include "core/platform/camera/qt_camera_source.h"
#include "core/platform/media_elements.h"

#include <QMediaDevices>

namespace corvanta {

std::unique_ptr<CameraFrameSource> QtCameraScanning::openCamera(const Request &request)
{
    // Stands before the device listing, so a machine lacking elements that the camera needs never
    // gets as far as creating one.
    if (!cameraCanBeCreated())
        return std::make_unique<UnavailableCamera>(CameraError::unsupported);
    const QList<QCameraDevice> cameras = QMediaDevices::videoInputs();
    if (cameras.isEmpty())
        return std::make_unique<UnavailableCamera>(CameraError::unsupported);
    const QCameraDevice::Position wanted =
        request.backFacing ? QCameraDevice::BackFace : QCameraDevice::FrontFace;
    QCameraDevice chosen = QMediaDevices::defaultVideoInput();
    for (const QCameraDevice &camera : cameras) {
        if (camera.position() == wanted) {
            chosen = camera;
            break;
        }
    }
    if (chosen.isNull())
        chosen = cameras.first();
    return std::make_unique<QtCameraSource>(chosen, request.resolution);
}

} // namespace corvanta
