/*
 * Turns the bytes of a chosen photo into something small enough to upload. The first bytes give
 * the type and a few header fields the size, so a JPEG or lossy WebP within the limits goes
 * through untouched; otherwise reencode decodes the picture, scales it with cubicScaled if it is
 * still too large and writes a JPEG. Both entry points take these steps in the same order and
 * differ only in where reencode runs. Failure is an empty optional throughout.
 */
#include "features/support/utils/support_image.h"

#include "features/support/utils/cubic_scale.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

// The most memory one decoded picture may take, in megabytes (a 12,000 px square, 4 bytes each,
// needs more: such a picture is refused before it is decoded anyway).
constexpr int kDecodeAllocationLimitMb = 256;

quint16 bigEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16((quint8(bytes[at]) << 8) | quint8(bytes[at + 1]));
}

quint16 littleEndian16(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8));
}

QByteArray ascii(const QByteArray &bytes, qsizetype offset)
{
    return offset + 4 <= bytes.size() ? bytes.mid(offset, 4) : QByteArray();
}

// Walks the segments after the two-byte start marker until a frame header turns up. There the
// height lies at offset 5 and the width at offset 7, two bytes each, and the loop's bound keeps
// the last of them, offset 8, inside the data.
std::optional<ImageSize> jpegSize(const QByteArray &bytes)
{
    qsizetype position = 2;
    while (position + 9 < bytes.size()) {
        if (quint8(bytes[position]) != 0xFF) {
            ++position;
            continue;
        }
        const quint8 marker = quint8(bytes[position + 1]);
        // C4, C8 and CC lie within the range of frame markers but do not start a frame.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
            return ImageSize{bigEndian16(bytes, position + 7), bigEndian16(bytes, position + 5)};
        if (marker == 0xDA)
            return std::nullopt;
        const quint16 length = bigEndian16(bytes, position + 2);
        if (length < 2)
            return std::nullopt;
        // The length counts its own two bytes but not the marker's: a length of 16 moves on by 18.
        position += length + 2;
    }
    return std::nullopt;
}

std::optional<ImageSize> webpSize(const QByteArray &bytes)
{
    if (bytes.size() < 30 || ascii(bytes, 12) != "VP8 " || quint8(bytes[23]) != 0x9D ||
        quint8(bytes[24]) != 0x01 || quint8(bytes[25]) != 0x2A)
        return std::nullopt;
    // The low 14 bits of each field are the size; the upper two are a scaling hint and are masked
    // off.
    return ImageSize{littleEndian16(bytes, 26) & 0x3FFF, littleEndian16(bytes, 28) & 0x3FFF};
}

std::optional<PickedImage> reencode(QByteArray bytes)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kDecodeAllocationLimitMb);
    const QSize stored = reader.size();
    if (!stored.isValid() || stored.width() > kSupportImageLargestSide ||
        stored.height() > kSupportImageLargestSide)
        return std::nullopt;
    // Decoders that can shrink while decoding (JPEG) then never hold the whole picture; they stop
    // at twice the final size, so that the cubic filter still makes the last step. A picture
    // stored on its side is decoded whole: its scaled size would be read the other way round.
    const int decodedSide = 2 * kSupportImageMaxSide;
    // A 4000 x 3000 photo gives 3200 x 2400 here and 1600 x 1200 after the cubic step. For a small
    // picture this size is larger than the stored one, and the width check below keeps it from
    // being enlarged.
    const QSize decoded = stored.scaled(decodedSide, decodedSide, Qt::KeepAspectRatio);
    if (decoded.width() < stored.width() &&
        !(reader.transformation() & QImageIOHandler::TransformationRotate90))
        reader.setScaledSize(decoded);
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    if (std::max(image.width(), image.height()) > kSupportImageMaxSide)
        image = cubicScaled(image, supportImageTargetSize(image.size()));
    QByteArray jpeg;
    QBuffer out(&jpeg);
    out.open(QIODevice::WriteOnly);
    QImageWriter writer(&out, "jpeg");
    writer.setQuality(kSupportImageJpegQuality);
    if (!writer.write(image.convertToFormat(QImage::Format_RGB32)))
        return std::nullopt;
    return PickedImage{jpeg, QStringLiteral("image/jpeg")};
}

// The bytes as they are when they already meet the limits.
std::optional<PickedImage> keptAsItIs(const QByteArray &bytes)
{
    const std::optional<QString> mime = sniffImageMime(bytes);
    if (!mime || (*mime != u"image/jpeg" && *mime != u"image/webp") ||
        bytes.size() > kSupportImageMaxBytes)
        return std::nullopt;
    // Only the longer side counts, so a photo stored on its side passes or fails just as it would
    // upright.
    const std::optional<ImageSize> size = readImageSize(bytes, *mime);
    if (!size || std::max(size->width, size->height) > kSupportImageMaxSide)
        return std::nullopt;
    return PickedImage{bytes, *mime};
}

} // namespace

QSize supportImageTargetSize(QSize size)
{
    // For 4000 x 3000 the shorter side becomes 3000 * 1600 / 4000 = 1200. A very thin picture,
    // such as 12000 x 3, would round to 0, and cubicScaled gives a null picture for an empty size,
    // hence the minimum of 1.
    const auto follow = [](int side, int longer) {
        return std::max(1, int(std::lround(double(side) * kSupportImageMaxSide / longer)));
    };
    if (std::max(size.width(), size.height()) <= kSupportImageMaxSide)
        return size;
    return size.width() >= size.height()
               ? QSize(kSupportImageMaxSide, follow(size.height(), size.width()))
               : QSize(follow(size.width(), size.height()), kSupportImageMaxSide);
}

std::optional<QString> sniffImageMime(const QByteArray &bytes)
{
    if (bytes.size() >= 3 && quint8(bytes[0]) == 0xFF && quint8(bytes[1]) == 0xD8 &&
        quint8(bytes[2]) == 0xFF)
        return QStringLiteral("image/jpeg");
    // Bytes 4 to 7 hold the RIFF length, which differs from file to file, so they are not
    // compared.
    if (bytes.size() >= 12 && ascii(bytes, 0) == "RIFF" && ascii(bytes, 8) == "WEBP")
        return QStringLiteral("image/webp");
    if (bytes.size() >= 8 && bytes.startsWith("\x89PNG"))
        return QStringLiteral("image/png");
    return std::nullopt;
}

std::optional<ImageSize> readImageSize(const QByteArray &bytes, const QString &mime)
{
    if (mime == u"image/jpeg")
        return jpegSize(bytes);
    if (mime == u"image/webp")
        return webpSize(bytes);
    return std::nullopt;
}

std::optional<PickedImage> prepareSupportImageNow(const QByteArray &bytes)
{
    if (std::optional<PickedImage> kept = keptAsItIs(bytes))
        return kept;
    return reencode(bytes);
}

QCoro::Task<std::optional<PickedImage>> prepareSupportImage(QByteArray bytes)
{
    if (std::optional<PickedImage> kept = keptAsItIs(bytes))
        co_return kept;
    // reencode works on its own copy of the bytes and shares no state, which lets it run on a
    // worker; awaiting the future leaves the calling thread free meanwhile.
    QFuture<std::optional<PickedImage>> work = QtConcurrent::run(&reencode, bytes);
    std::optional<PickedImage> prepared = co_await work;
    co_return prepared;
}

} // namespace corvanta
