#include "core/printing/mono_bitmap.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

using namespace corvanta;

namespace {

// The threshold as first written, in floating point: the luminance blended over white, rounded
// to single precision, darker than 160. Kept here as the reference the integer form must match.
bool blendedIsBlack(uchar r, uchar g, uchar b, uchar a)
{
    const double luminance = (299.0 * r + 587.0 * g + 114.0 * b) / 1000.0;
    const double alpha = a / 255.0;
    const auto value = float(luminance * a / 255.0 + (1.0 - alpha) * 255.0);
    return value < 160.0F;
}

// Both forms see red, green and blue only through 299·r + 587·g + 114·b (exact in a double), so
// one colour per reachable sum, under every alpha, covers every one of the 2³² pixels.
TEST(MonoThreshold, IntegerFormMatchesTheBlendOnEveryPixel)
{
    std::vector<std::array<uchar, 3>> colourOfSum(299 * 255 + 587 * 255 + 114 * 255 + 1);
    std::vector<bool> reached(colourOfSum.size(), false);
    for (int r = 0; r < 256; ++r) {
        for (int g = 0; g < 256; ++g) {
            for (int b = 0; b < 256; ++b) {
                const size_t sum = size_t(299 * r + 587 * g + 114 * b);
                if (!reached[sum]) {
                    reached[sum] = true;
                    colourOfSum[sum] = {uchar(r), uchar(g), uchar(b)};
                }
            }
        }
    }
    std::vector<std::array<uchar, 3>> colours;
    for (size_t sum = 0; sum < reached.size(); ++sum) {
        if (reached[sum])
            colours.push_back(colourOfSum[sum]);
    }
    const int width = int(colours.size());
    QByteArray row(qsizetype(width) * 4, '\0');
    for (int a = 0; a < 256; ++a) {
        QByteArray expected(MonoBitmap::strideOf(width), '\0');
        for (int x = 0; x < width; ++x) {
            const auto &[r, g, b] = colours[size_t(x)];
            row[4 * x] = char(r);
            row[4 * x + 1] = char(g);
            row[4 * x + 2] = char(b);
            row[4 * x + 3] = char(a);
            if (blendedIsBlack(r, g, b, uchar(a)))
                expected[x >> 3] = char(uchar(expected[x >> 3]) | (0x80U >> (x & 7)));
        }
        ASSERT_EQ(MonoBitmap::fromRgba(row, width, 1).bytes().toByteArray(), expected)
            << "alpha " << a;
    }
}

} // namespace
