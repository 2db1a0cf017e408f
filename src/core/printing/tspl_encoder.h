#pragma once

#include <QByteArray>

namespace corvanta {

class MonoBitmap;

// Builds a TSPL job for a label printer; each command is one line ending in CR LF.
class TsplEncoder
{
public:
    // The label size, a 2 mm gap between labels, density 8 and direction 1.
    TsplEncoder &setup(int widthMm, int heightMm);
    // Clears the printer's image buffer.
    TsplEncoder &cls();
    // The bitmap at the top left corner, overwriting the buffer.
    TsplEncoder &bitmap(const MonoBitmap &bitmap);
    // One copy of the label.
    TsplEncoder &print();

    QByteArray build() const { return _bytes; }

private:
    void appendLine(const QByteArray &line);

    QByteArray _bytes;
};

} // namespace corvanta
