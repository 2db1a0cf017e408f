#pragma once

#include <QByteArray>

namespace corvanta {

class MonoBitmap;

// Builds an ESC/POS job for a receipt printer; each call appends one command.
class EscPosEncoder
{
public:
    // ESC @: reset the printer.
    EscPosEncoder &init();
    // ESC a 0.
    EscPosEncoder &alignLeft();
    // ESC p on drawer pin 2: 50 ms on, 500 ms off.
    EscPosEncoder &drawerPulse();
    // GS v 0 blocks of up to 256 rows each; nothing for an empty bitmap.
    EscPosEncoder &raster(const MonoBitmap &bitmap);
    // ESC d n, with n at most 255; nothing for 0 lines or fewer.
    EscPosEncoder &feed(int lines);
    // GS V 66 0: feed to the cutter and cut partially.
    EscPosEncoder &cutPartial();

    QByteArray build() const { return _bytes; }

private:
    QByteArray _bytes;
};

} // namespace corvanta
