/*
 * Appends printer commands as raw bytes to one growing buffer, in the order of the calls. Each
 * method returns the encoder, so calls can be chained, and build() hands out what has gathered so
 * far.
 */
#include "core/printing/escpos_encoder.h"

#include "core/printing/mono_bitmap.h"

#include <algorithm>

namespace corvanta {

namespace {

// Low byte first: 256 becomes 00 01.
void appendLittleEndian16(QByteArray &bytes, int value)
{
    bytes.append(char(value & 0xFF));
    bytes.append(char((value >> 8) & 0xFF));
}

} // namespace

EscPosEncoder &EscPosEncoder::init()
{
    _bytes.append("\x1B\x40", 2);
    return *this;
}

EscPosEncoder &EscPosEncoder::alignLeft()
{
    // The explicit length keeps the final zero byte, where a plain C string would end.
    _bytes.append("\x1B\x61\x00", 3);
    return *this;
}

EscPosEncoder &EscPosEncoder::drawerPulse()
{
    _bytes.append("\x1B\x70\x00\x19\xFA", 5);
    return *this;
}

EscPosEncoder &EscPosEncoder::raster(const MonoBitmap &bitmap)
{
    if (bitmap.width() == 0)
        return *this;
    // Each slice gets its own header with its bytes per row and its rows: 600 rows become blocks
    // of 256, 256 and 88. A bitmap without rows appends nothing.
    for (int start = 0; start < bitmap.height(); start += MonoBitmap::kSliceRows) {
        const MonoBitmap slice = bitmap.slice(start);
        _bytes.append("\x1D\x76\x30\x00", 4);
        appendLittleEndian16(_bytes, slice.stride());
        appendLittleEndian16(_bytes, slice.height());
        _bytes.append(slice.bytes());
    }
    return *this;
}

EscPosEncoder &EscPosEncoder::feed(int lines)
{
    if (lines <= 0)
        return *this;
    // The count is a single byte, so 300 lines become 255.
    _bytes.append("\x1B\x64", 2);
    _bytes.append(char(std::min(lines, 255)));
    return *this;
}

EscPosEncoder &EscPosEncoder::cutPartial()
{
    _bytes.append("\x1D\x56\x42\x00", 4);
    return *this;
}

} // namespace corvanta
