#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace corvanta {

// A 1-bit picture as printers take it: rows top first, each `stride()` bytes long, the leftmost dot
// in the most significant bit, a set bit printed black, unused low bits of a row's last byte 0.
// Slices share the packed bytes of the bitmap they were taken from.
class MonoBitmap
{
public:
    // The most rows a slice holds: the block size of the receipt printers' raster command.
    static constexpr int kSliceRows = 256;

    MonoBitmap() = default;

    // Dots darker than the threshold after blending the pixel over white print black; a black
    // pixel prints from alpha 96 on, an opaque grey from 159 down. Throws std::invalid_argument
    // when `rgba` holds fewer than width × height × 4 bytes or a size is negative.
    static MonoBitmap fromRgba(QByteArrayView rgba, int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    // Bytes per row.
    int stride() const { return strideOf(_width); }
    QByteArrayView bytes() const;

    // Up to kSliceRows rows from `startRow` on (fewer at the bottom), sharing this bitmap's bytes.
    MonoBitmap slice(int startRow) const;
    // Every byte inverted, for printers that read a set bit as white.
    QByteArray invertedBytes() const;

    static int strideOf(int width) { return (width + 7) / 8; }

private:
    MonoBitmap(QByteArray packed, qsizetype offset, int width, int height);

    QByteArray _packed;
    qsizetype _offset = 0;
    int _width = 0;
    int _height = 0;
};

} // namespace corvanta
