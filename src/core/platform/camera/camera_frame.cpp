/*
 * Turns a video frame or a still image into brightness bytes for decoding or a colour picture for
 * display. Each conversion checks which of the two is held; with neither, or an invalid video
 * frame, the result is a null image. For brightness, video formats with a known luma layout are
 * copied from the first plane without colour conversion, and the rest go through a full image.
 */
#include "core/platform/camera/camera_frame.h"

#include <QVideoFrame>

#include <cstring>

namespace corvanta {

namespace {

// Where the luma bytes of a frame sit: the plane, the first byte's offset and the distance
// between two pixels. Formats without a luma plane give none.
struct LumaLayout
{
    int offset = 0;
    int pixelStride = 1;
};

std::optional<LumaLayout> lumaLayout(QVideoFrameFormat::PixelFormat format)
{
    switch (format) {
    case QVideoFrameFormat::Format_YUV420P:
    case QVideoFrameFormat::Format_YUV422P:
    case QVideoFrameFormat::Format_YV12:
    case QVideoFrameFormat::Format_NV12:
    case QVideoFrameFormat::Format_NV21:
    case QVideoFrameFormat::Format_IMC1:
    case QVideoFrameFormat::Format_IMC2:
    case QVideoFrameFormat::Format_IMC3:
    case QVideoFrameFormat::Format_IMC4:
    case QVideoFrameFormat::Format_Y8:
        return LumaLayout{};
    case QVideoFrameFormat::Format_YUYV:
        return LumaLayout{0, 2};
    case QVideoFrameFormat::Format_UYVY:
        // Bytes run U Y V Y, so the luma of pixel x is at 1 + 2x: pixel 3 reads byte 7.
        return LumaLayout{1, 2};
    default:
        return std::nullopt;
    }
}

// Takes the frame by value because mapping needs one that is not const. A frame that cannot be
// mapped gives a null image.
QImage copyLuma(QVideoFrame frame, LumaLayout layout)
{
    if (!frame.map(QVideoFrame::ReadOnly))
        return {};
    QImage luma(frame.width(), frame.height(), QImage::Format_Grayscale8);
    const uchar *plane = frame.bits(0);
    const int stride = frame.bytesPerLine(0);
    for (int y = 0; y < luma.height(); ++y) {
        // Rows are copied one at a time since the strides of the frame and the image can differ,
        // either being padded.
        const uchar *from = plane + qsizetype(y) * stride + layout.offset;
        uchar *to = luma.scanLine(y);
        if (layout.pixelStride == 1) {
            std::memcpy(to, from, size_t(luma.width()));
        } else {
            for (int x = 0; x < luma.width(); ++x)
                to[x] = from[x * layout.pixelStride];
        }
    }
    frame.unmap();
    return luma;
}

QImage fitted(QImage picture, QSize bounds)
{
    // Empty bounds set no limit, and a picture that already fits is not enlarged. A 1920x1080
    // picture in bounds of 640x640 becomes 640x360.
    if (picture.isNull() || bounds.isEmpty() ||
        (picture.width() <= bounds.width() && picture.height() <= bounds.height()))
        return picture;
    return picture.scaled(bounds, Qt::KeepAspectRatio, Qt::FastTransformation);
}

} // namespace

CameraFrame::CameraFrame(const QVideoFrame &frame)
    : _data(std::make_shared<const QVideoFrame>(frame))
{}

CameraFrame::CameraFrame(QImage picture)
    : _data(std::move(picture))
{}

bool CameraFrame::isNull() const
{
    // A default frame has an invalid size, which counts as empty too.
    return size().isEmpty();
}

QSize CameraFrame::size() const
{
    if (const auto *frame = std::get_if<std::shared_ptr<const QVideoFrame>>(&_data))
        return (*frame)->size();
    if (const auto *picture = std::get_if<QImage>(&_data))
        return picture->size();
    return {};
}

QImage CameraFrame::luminance() const
{
    if (const auto *picture = std::get_if<QImage>(&_data))
        return picture->convertToFormat(QImage::Format_Grayscale8);
    const auto *frame = std::get_if<std::shared_ptr<const QVideoFrame>>(&_data);
    if (!frame || !(*frame)->isValid())
        return {};
    if (const std::optional<LumaLayout> layout = lumaLayout((*frame)->pixelFormat()))
        return copyLuma(**frame, *layout);
    return (*frame)->toImage().convertToFormat(QImage::Format_Grayscale8);
}

QImage CameraFrame::picture(QSize bounds) const
{
    if (const auto *picture = std::get_if<QImage>(&_data))
        return fitted(*picture, bounds);
    const auto *frame = std::get_if<std::shared_ptr<const QVideoFrame>>(&_data);
    if (!frame || !(*frame)->isValid())
        return {};
    return fitted((*frame)->toImage(), bounds);
}

} // namespace corvanta
