#pragma once

#include <QImage>
#include <QSize>

#include <memory>
#include <variant>

class QVideoFrame;

namespace corvanta {

// One picture of a camera: a video frame as the camera delivered it, or a still picture (a test's,
// a benchmark's). Copies share the pixels. Turning it into something to read or show costs
// milliseconds on a large frame, so that is done off the UI thread.
class CameraFrame
{
public:
    CameraFrame() = default;
    explicit CameraFrame(const QVideoFrame &frame);
    explicit CameraFrame(QImage picture);

    bool isNull() const;
    QSize size() const;

    // One brightness byte per pixel (QImage::Format_Grayscale8), what the decoder reads. The
    // luma plane of a YUV frame is copied as it is; other frames are converted.
    QImage luminance() const;
    // The picture in colour for the preview, scaled down to fit `bounds` when it is larger.
    QImage picture(QSize bounds) const;

private:
    std::variant<std::monostate, std::shared_ptr<const QVideoFrame>, QImage> _data;
};

} // namespace corvanta
