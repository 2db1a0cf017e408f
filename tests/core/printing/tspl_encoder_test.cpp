/*
 * Compares the encoder's output byte for byte with the expected TSPL commands, first for a whole
 * label job and then for single-row bitmaps whose widths do and do not fill whole bytes.
 */
#include "core/printing/tspl_encoder.h"

#include "rgba_image.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

TEST(TsplEncoderTest, WritesALabelJobWithTheBitmapInverted)
{
    // 50 mm × 30 mm at 8 dots per millimetre, black along the left edge.
    const MonoBitmap bitmap = monoImage(400, 240, [](int x, int) { return x == 0; });
    // A cleared bit prints black, so 0x7F blackens only the leftmost dot. 400 dots make 50 bytes
    // per row: this one and 49 white ones.
    QByteArray rows;
    for (int y = 0; y < 240; ++y)
        rows += '\x7F' + QByteArray(49, '\xFF');

    const QByteArray job = TsplEncoder().setup(50, 30).cls().bitmap(bitmap).print().build();
    EXPECT_EQ(job, "SIZE 50 mm,30 mm\r\n"
                   "GAP 2 mm,0 mm\r\n"
                   "DENSITY 8\r\n"
                   "DIRECTION 1\r\n"
                   "CLS\r\n"
                   "BITMAP 0,0,50,240,0," +
                       rows +
                       "\r\n"
                       "PRINT 1,1\r\n");
}

TEST(TsplEncoderTest, GivesTheBitmapWidthInWholeBytesWithWhitePadding)
{
    const struct
    {
        int width;
        QByteArray header;
        // Nine dots need two bytes. The second holds one real dot and seven padding bits, all set
        // so that the padding stays white.
        QByteArray row;
    } cases[] = {
        {464, "BITMAP 0,0,58,1,0,", '\x7F' + QByteArray(57, '\xFF')},
        {9, "BITMAP 0,0,2,1,0,", "\x7F\xFF"},
        {1, "BITMAP 0,0,1,1,0,", "\x7F"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.width);
        const MonoBitmap bitmap = monoImage(c.width, 1, [](int x, int) { return x == 0; });
        EXPECT_EQ(TsplEncoder().bitmap(bitmap).build(), c.header + c.row + "\r\n");
    }
}

} // namespace
