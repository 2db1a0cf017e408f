#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

// A photo ready to upload: the bytes and their MIME type ("image/jpeg" or "image/webp").
struct PickedImage
{
    QByteArray bytes;
    QString mime;
};

struct ImageSize
{
    int width = 0;
    int height = 0;
};

// Photos larger than this on either side are sent as they are.
inline constexpr qint64 kSupportImageMaxBytes = 2000000;
inline constexpr int kSupportImageMaxSide = 1600;
inline constexpr int kSupportImageJpegQuality = 82;
// A picture wider or higher than this is refused rather than decoded: it is no photo a shop takes,
// and decoding it could exhaust the till's memory.
inline constexpr int kSupportImageLargestSide = 12000;

// The size a decoded picture is scaled to: 1600 px on its longer side (the width when both are
// equal), the other side following; a picture within that stays as it is.
QSize supportImageTargetSize(QSize size);

// "image/jpeg", "image/webp" or "image/png" from the first bytes; none for anything else.
std::optional<QString> sniffImageMime(const QByteArray &bytes);
// The size written in a JPEG's frame header or a lossy WebP's header; none for other formats
// and for headers that do not tell it.
std::optional<ImageSize> readImageSize(const QByteArray &bytes, const QString &mime);

// A small JPEG or WebP is kept byte for byte; anything else is decoded, turned upright, scaled
// down to 1600 px on its longer side and written as a JPEG. None when the bytes are not a picture
// that can be used.
std::optional<PickedImage> prepareSupportImageNow(const QByteArray &bytes);
// The same, with the decoding and encoding done on a worker thread.
QCoro::Task<std::optional<PickedImage>> prepareSupportImage(QByteArray bytes);

} // namespace corvanta
