#include "core/printing/mono_bitmap.h"

#include <QString>

#include <algorithm>
#include <stdexcept>

namespace corvanta {

namespace {

// Blended over white, a pixel of this value or lighter stays paper.
constexpr float kBlackBelow = 160.0F;

bool isBlack(uchar r, uchar g, uchar b, uchar a)
{
    const double luminance = (299.0 * r + 587.0 * g + 114.0 * b) / 1000.0;
    const double alpha = a / 255.0;
    // Rounded to single precision on purpose: it settles the values that land a hair off the
    // threshold (black at alpha 95 blends to 160 within a rounding error).
    const auto value = float(luminance * a / 255.0 + (1.0 - alpha) * 255.0);
    return value < kBlackBelow;
}

} // namespace

MonoBitmap::MonoBitmap(QByteArray packed, qsizetype offset, int width, int height)
    : _packed(std::move(packed))
    , _offset(offset)
    , _width(width)
    , _height(height)
{}

MonoBitmap MonoBitmap::fromRgba(QByteArrayView rgba, int width, int height)
{
    if (width < 0 || height < 0)
        throw std::invalid_argument("bitmap size is negative");
    const qint64 needed = qint64(width) * height * 4;
    if (rgba.size() < needed) {
        throw std::invalid_argument(QStringLiteral("rgba buffer is %1 bytes, need %2")
                                        .arg(rgba.size())
                                        .arg(needed)
                                        .toStdString());
    }
    const int rowBytes = strideOf(width);
    QByteArray packed(qsizetype(rowBytes) * height, '\0');
    const auto *pixel = reinterpret_cast<const uchar *>(rgba.data());
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<uchar *>(packed.data()) + qsizetype(y) * rowBytes;
        for (int x = 0; x < width; ++x, pixel += 4) {
            if (isBlack(pixel[0], pixel[1], pixel[2], pixel[3]))
                row[x >> 3] |= uchar(0x80U >> (x & 7));
        }
    }
    return MonoBitmap(std::move(packed), 0, width, height);
}

QByteArrayView MonoBitmap::bytes() const
{
    return QByteArrayView(_packed).sliced(_offset, qsizetype(_height) * stride());
}

MonoBitmap MonoBitmap::slice(int startRow) const
{
    const int start = std::clamp(startRow, 0, _height);
    const int rows = std::min(kSliceRows, _height - start);
    return MonoBitmap(_packed, _offset + qsizetype(start) * stride(), _width, rows);
}

QByteArray MonoBitmap::invertedBytes() const
{
    QByteArray inverted = bytes().toByteArray();
    for (char &byte : inverted)
        byte = char(~uchar(byte));
    return inverted;
}

} // namespace corvanta
