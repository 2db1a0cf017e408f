/*
 * Compares the exact bytes an EscPosEncoder builds with ESC/POS sequences written out in hex.
 * Commands are chained on a temporary encoder and build() hands over the job, with rasterOf()
 * covering the case of a single picture. Most pictures come from monoImage(), whose callback says
 * which dots are black.
 */
#include "core/printing/escpos_encoder.h"

#include "rgba_image.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

QByteArray rasterOf(const MonoBitmap &bitmap)
{
    return EscPosEncoder().raster(bitmap).build();
}

TEST(EscPosEncoderTest, WritesAReceiptJobInCallOrder)
{
    // Two rows of 10 dots: the first dot of the first row and the last dot of the second.
    const MonoBitmap bitmap = monoImage(10, 2, [](int x, int y) { return x == 9 * y; });
    const QByteArray job = EscPosEncoder()
                               .init()
                               .alignLeft()
                               .drawerPulse()
                               .raster(bitmap)
                               .feed(3)
                               .cutPartial()
                               .build();
    // In the raster header, 02 00 is the bytes per row (10 dots round up to 2) and the next 02 00
    // the row count, both low byte first. Dot 0 gives 80 00, and dot 9 is the second bit of the
    // second byte, giving 00 40.
    EXPECT_EQ(job.toHex(' '), QByteArray("1b 40 1b 61 00 1b 70 00 19 fa "
                                         "1d 76 30 00 02 00 02 00 80 00 00 40 "
                                         "1b 64 03 1d 56 42 00"));
}

TEST(EscPosEncoderTest, SplitsTheRasterIntoBlocksOfAtMost256Rows)
{
    // For 576 x 600, a row is 576 / 8 = 72 bytes (48 00) and the rows split as 256 + 256 + 88,
    // written 00 01, 00 01 and 58 00. Height 257 leaves a second block of a single row.
    const struct
    {
        int width;
        int height;
        QList<QByteArray> headers;
    } cases[] = {
        {576, 600, {"1d76300048000001", "1d76300048000001", "1d76300048005800"}},
        {384, 10, {"1d76300030000a00"}},
        {9, 256, {"1d76300002000001"}},
        {9, 257, {"1d76300002000001", "1d76300002000100"}},
        {1, 1, {"1d76300001000100"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << 'x' << c.height);
        // Every row black in its first dot, every row index in the rows' order readable: the
        // blocks must carry the picture's bytes unchanged and in order.
        const MonoBitmap bitmap =
            monoImage(c.width, c.height, [](int x, int y) { return x == 0 && y % 3 == 0; });
        QByteArray expected;
        for (int block = 0; block < c.headers.size(); ++block) {
            // A slice holds at most kSliceRows rows, so the last one is just the remainder.
            const MonoBitmap slice = bitmap.slice(block * MonoBitmap::kSliceRows);
            expected += QByteArray::fromHex(c.headers[block]) + slice.bytes().toByteArray();
        }
        EXPECT_EQ(rasterOf(bitmap), expected);
    }
}

TEST(EscPosEncoderTest, SendsWhitePicturesButNotEmptyOnes)
{
    // An all-white picture still takes up paper: the 8-byte header is followed by 2 x 2 zero
    // bytes.
    const QByteArray white = rasterOf(monoImage(16, 2, [](int, int) { return false; }));
    EXPECT_EQ(white, QByteArray::fromHex("1d7630000200020000000000"));

    // With no width or no height not even a header may be written.
    EXPECT_TRUE(rasterOf(MonoBitmap::fromRgba({}, 0, 40)).isEmpty());
    EXPECT_TRUE(rasterOf(MonoBitmap::fromRgba({}, 576, 0)).isEmpty());
    EXPECT_TRUE(rasterOf(MonoBitmap()).isEmpty());
}

TEST(EscPosEncoderTest, FeedsAtMost255LinesAndNothingForNone)
{
    // The count travels in one byte, so 300 is held at ff instead of wrapping round to 44, and
    // zero or a negative count writes no command.
    const struct
    {
        int lines;
        QByteArray bytes;
    } cases[] = {{0, ""},        {-3, ""},        {1, "1b6401"},
                 {12, "1b640c"}, {255, "1b64ff"}, {300, "1b64ff"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(EscPosEncoder().feed(c.lines).build().toHex(), c.bytes);
    }
}

} // namespace
