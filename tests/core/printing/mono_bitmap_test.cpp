/*
 * Checks how MonoBitmap packs RGBA pixels into one-bit rows, and how slices and inverted bytes are
 * taken from them. Most bitmaps come from monoImage(), whose callback names the black dots, while
 * the threshold and buffer-length tests call fromRgba() with raw bytes. A set bit means black, and
 * each row starts on a new byte.
 */
#include "core/printing/mono_bitmap.h"

#include "rgba_image.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

TEST(MonoBitmapTest, ThresholdsLuminanceBlendedOverWhite)
{
    // Black means a blended value below 160. Black ink at alpha 95 blends to 255 - 95 = 160 and
    // stays white, while alpha 96 gives 159 and prints. Pure green has a luminance of about 149.7
    // and is black; yellow, at about 225.9, is white.
    const struct
    {
        uchar r, g, b, a;
        bool black;
    } cases[] = {
        {128, 128, 128, 255, true}, {159, 159, 159, 255, true}, {160, 160, 160, 255, false},
        {0, 0, 0, 95, false},       {0, 0, 0, 96, true},        {0, 0, 0, 0, false},
        {255, 0, 0, 255, true},     {0, 255, 0, 255, true},     {0, 0, 255, 255, true},
        {255, 255, 0, 255, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a));
        const char pixel[] = {char(c.r), char(c.g), char(c.b), char(c.a)};
        const MonoBitmap bitmap = MonoBitmap::fromRgba(QByteArrayView(pixel, 4), 1, 1);
        EXPECT_EQ(bitmap.bytes().toByteArray(), QByteArray(1, c.black ? char(0x80) : '\0'));
    }
}

TEST(MonoBitmapTest, PacksRowsMostSignificantBitFirstWithZeroPadding)
{
    // Width 9: dots 0, 7 and 8 of the first row, dot 1 of the second.
    const auto bitmap = monoImage(
        9, 2, [](int x, int y) { return y == 0 ? (x == 0 || x == 7 || x == 8) : x == 1; });
    EXPECT_EQ(bitmap.width(), 9);
    EXPECT_EQ(bitmap.height(), 2);
    EXPECT_EQ(bitmap.stride(), 2);
    // Dots 0 and 7 make 81 and dot 8 opens the next byte as 80; in the second row dot 1 makes 40
    // and the padding byte stays 00.
    EXPECT_EQ(bitmap.bytes().toByteArray(), QByteArray::fromHex("81804000"));

    const auto narrow = monoImage(1, 2, [](int, int y) { return y == 1; });
    EXPECT_EQ(narrow.bytes().toByteArray(), QByteArray::fromHex("0080"));

    const auto white = monoImage(16, 3, [](int, int) { return false; });
    EXPECT_EQ(white.bytes().toByteArray(), QByteArray(6, '\0'));
}

TEST(MonoBitmapTest, RefusesShortBuffersAndIgnoresExtraBytes)
{
    // 3 x 2 pixels of 4 bytes need 24, so dropping one byte leaves the 23 named in the message.
    const QByteArray rgba = rgbaImage(3, 2, [](int x, int) { return x == 2; });
    try {
        MonoBitmap::fromRgba(QByteArrayView(rgba).chopped(1), 3, 2);
        FAIL() << "a short buffer was taken";
    } catch (const std::invalid_argument &error) {
        EXPECT_STREQ(error.what(), "rgba buffer is 23 bytes, need 24");
    }
    // A negative width needs its own check: -3 x 2 x 4 = -24 would pass a test for too few bytes.
    EXPECT_THROW(MonoBitmap::fromRgba(rgba, -3, 2), std::invalid_argument);

    EXPECT_EQ(MonoBitmap::fromRgba(rgba + QByteArray(8, '\0'), 3, 2).bytes().toByteArray(),
              QByteArray::fromHex("2020"));
    for (const auto &[width, height] : {std::pair{0, 5}, std::pair{5, 0}}) {
        const auto empty = MonoBitmap::fromRgba({}, width, height);
        EXPECT_TRUE(empty.bytes().isEmpty());
    }
}

TEST(MonoBitmapTest, SlicesShareRowsInBlocksOf256)
{
    // Row y is black in its first dot exactly when y is odd, so every slice shows where it starts.
    const auto bitmap = monoImage(10, 600, [](int x, int y) { return x == 0 && y % 2 == 1; });
    // A slice may start at any row, not just at multiples of 256, and is clipped at the end: 600 -
    // 512 leaves 88 rows, and starting at 600 gives an empty slice rather than an error.
    const struct
    {
        int start;
        int rows;
    } cases[] = {{0, 256}, {256, 256}, {512, 88}, {599, 1}, {600, 0}, {257, 256}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.start);
        const MonoBitmap slice = bitmap.slice(c.start);
        EXPECT_EQ(slice.width(), 10);
        EXPECT_EQ(slice.height(), c.rows);
        // Ten dots take 2 bytes per row, hence the factor 2.
        const QByteArrayView expected = bitmap.bytes().sliced(c.start * 2, c.rows * 2);
        EXPECT_EQ(slice.bytes(), expected);
        EXPECT_EQ(slice.bytes().data(), expected.data()) << "the slice copied the rows";
    }
    // Offsets add up: row 1 of the slice at 256 is row 257 of the bitmap, which is odd and so
    // begins with a black dot.
    EXPECT_EQ(bitmap.slice(256).slice(1).bytes().first(2), QByteArrayView("\x80\0", 2));
}

TEST(MonoBitmapTest, InvertsEveryByte)
{
    const auto bitmap = monoImage(9, 1, [](int x, int) { return x == 0; });
    // Padding is inverted as well: 80 00 becomes 7f ff, with the 7 unused bits set. The bitmap
    // keeps its own bytes.
    EXPECT_EQ(bitmap.invertedBytes(), QByteArray::fromHex("7fff"));
    EXPECT_EQ(bitmap.bytes().toByteArray(), QByteArray::fromHex("8000"));
}

} // namespace
