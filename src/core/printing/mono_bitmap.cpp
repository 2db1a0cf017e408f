#include "core/printing/mono_bitmap.h"

#include <QString>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace corvanta {

namespace {

// A pixel blended over white is 255 − a + a·L/255 with the luminance L = S/1000, where
// S = 299·r + 587·g + 114·b; it prints black below 160, that is when
// 255000·(a − 95) − a·S is positive. A value a hair under 160 (a difference of 1 in that
// integer, 3.9e-6 in the blend) reads as 160: it is paper, so black needs a difference of 2.
// Per alpha, the largest S that prints black; -1 where none does.
struct BlackLimits
{
    std::array<int, 256> maxSum{};

    constexpr BlackLimits()
    {
        for (int a = 0; a < 256; ++a) {
            const int margin = 255000 * (a - 95) - 2;
            maxSum[size_t(a)] = margin < 0 ? -1 : margin / a;
        }
    }
};

constexpr BlackLimits kBlackLimits;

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
            const int sum = 299 * pixel[0] + 587 * pixel[1] + 114 * pixel[2];
            if (sum <= kBlackLimits.maxSum[pixel[3]])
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
