/*
 * Collects the commands of a label print job in a byte array, in the order the methods are called.
 * The methods return the encoder so that calls can be chained, and build hands out what has been
 * collected so far.
 */
#include "core/printing/tspl_encoder.h"

#include "core/printing/mono_bitmap.h"

namespace corvanta {

TsplEncoder &TsplEncoder::setup(int widthMm, int heightMm)
{
    appendLine("SIZE " + QByteArray::number(widthMm) + " mm," + QByteArray::number(heightMm) +
               " mm");
    appendLine("GAP 2 mm,0 mm");
    appendLine("DENSITY 8");
    appendLine("DIRECTION 1");
    return *this;
}

TsplEncoder &TsplEncoder::cls()
{
    appendLine("CLS");
    return *this;
}

// The command gives the picture's width in bytes rather than dots, which is why the stride is
// written.
TsplEncoder &TsplEncoder::bitmap(const MonoBitmap &bitmap)
{
    // TSPL prints a clear bit, so the picture goes inverted; row padding thus stays white.
    appendLine("BITMAP 0,0," + QByteArray::number(bitmap.stride()) + ',' +
               QByteArray::number(bitmap.height()) + ",0," + bitmap.invertedBytes());
    return *this;
}

TsplEncoder &TsplEncoder::print()
{
    appendLine("PRINT 1,1");
    return *this;
}

void TsplEncoder::appendLine(const QByteArray &line)
{
    // Appended by length, so zero bytes inside the picture data do not cut the line short.
    _bytes.append(line);
    _bytes.append("\r\n");
}

} // namespace corvanta
