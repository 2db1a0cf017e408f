/*
 * Renders labels to one-bit bitmaps and checks them much as a reader would. picture() unpacks a
 * bitmap into a grey image, scan() hands that image to ZXing, and rowHasInk() looks straight at
 * the packed bytes. Around the scanning test, others fix the title and text-size rules, the font,
 * the margins and the input that is refused.
 */
#include "core/printing/label_barcode.h"
#include "core/printing/label_renderer.h"

#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QFontInfo>
#include <QImage>
#include <QRawFont>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// The bitmap as a grey picture with white room around it, as a scanner sees a label on a table.
QImage picture(const MonoBitmap &bitmap, int border = 0)
{
    QImage image(bitmap.width() + 2 * border, bitmap.height() + 2 * border,
                 QImage::Format_Grayscale8);
    // A new QImage has undefined contents, and the loop below writes only black dots, so the white
    // must be laid down first.
    image.fill(255);
    for (int y = 0; y < bitmap.height(); ++y) {
        // Rows are stride() bytes apart, and y is widened first so that the offset is computed in
        // qsizetype.
        const auto *row =
            reinterpret_cast<const uchar *>(bitmap.bytes().data()) + qsizetype(y) * bitmap.stride();
        for (int x = 0; x < bitmap.width(); ++x) {
            // The leftmost dot is the top bit: x = 10 tests byte 1 with 0x80 >> 2 = 0x20.
            if (row[x / 8] & (0x80 >> (x % 8)))
                image.scanLine(y + border)[x + border] = 0;
        }
    }
    return image;
}

// The default format None stands for a picture in which no barcode was read.
struct Scan
{
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
    std::string text;
};

Scan scan(const MonoBitmap &bitmap)
{
    // Barcodes need a quiet zone to be found, hence 100 white dots on each side.
    const QImage image = picture(bitmap, 100);
    // The line length is passed explicitly because QImage pads its lines to multiples of 4 bytes.
    // The view only points into image, which must therefore stay alive during the read.
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(image.constBits(), image.width(), image.height(),
                                            ZXing::ImageFormat::Lum, int(image.bytesPerLine())));
    return {result.format(), result.text()};
}

bool rowHasInk(const MonoBitmap &bitmap, int y)
{
    // Padding bits are zero, so a nonzero byte always means a black dot.
    const QByteArrayView row =
        bitmap.bytes().sliced(qsizetype(y) * bitmap.stride(), bitmap.stride());
    return std::any_of(row.begin(), row.end(), [](char byte) { return byte != 0; });
}

TEST(LabelRendererTest, CutsLongNamesAndSizesTextByLabelHeight)
{
    // The first name has exactly 25 characters and stays whole. The second has 26, so it keeps 22
    // and gains three dots, which makes 25 again.
    EXPECT_EQ(labelTitle("Basmati rice premium 5kg!"), QString("BASMATI RICE PREMIUM 5KG!"));
    EXPECT_EQ(labelTitle("Basmati rice premium 5kg!!"), QString("BASMATI RICE PREMIUM 5..."));
    EXPECT_EQ(labelTitle(""), QString(""));

    // At 240 dots the shop and barcode sizes are plain fractions of the height. The other rows hit
    // the limits: 80 / 11 is about 7.3 but the shop text stays at 12, and 800 / 11 is about 72.7
    // but it stops at 28.
    const struct
    {
        int height;
        double main, shop, barcode;
    } cases[] = {{240, 30, 240 / 11.0, 240 / 9.0}, {80, 16, 12, 14}, {800, 40, 28, 32}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.height);
        const LabelTextSizes sizes = labelTextSizes(c.height);
        EXPECT_DOUBLE_EQ(sizes.main, c.main);
        EXPECT_DOUBLE_EQ(sizes.shop, c.shop);
        EXPECT_DOUBLE_EQ(sizes.barcode, c.barcode);
    }
}

TEST(LabelRendererTest, PrintsAScannableBarcodeOfTheRightSymbology)
{
    // The check digit decides. For 200000000001 the weighted sum is 2 + 3 x 1 = 5, so the digit is
    // 5: twelve digits get it appended, thirteen ending in 5 are EAN-13, and thirteen ending in 6
    // fall back to Code 128, as do letters and fourteen digits.
    const struct
    {
        const char *text;
        ZXing::BarcodeFormat format;
        const char *scanned;
    } cases[] = {
        {"2000000000015", ZXing::BarcodeFormat::EAN13, "2000000000015"},
        {"200000000001", ZXing::BarcodeFormat::EAN13, "2000000000015"},
        {"2000000000016", ZXing::BarcodeFormat::Code128, "2000000000016"},
        {"ABC-123", ZXing::BarcodeFormat::Code128, "ABC-123"},
        {"20000000000155", ZXing::BarcodeFormat::Code128, "20000000000155"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(isEan13Text(c.text), c.format == ZXing::BarcodeFormat::EAN13);
        const MonoBitmap label = renderLabelBitmap(c.text, "Mustard oil 1L", QString("৳ 250.00"),
                                                   QString("Rahim Store"), 50, 30);
        // Labels come out at 8 dots per unit of size: 50 x 8 = 400 and 30 x 8 = 240.
        EXPECT_EQ(label.width(), 400);
        EXPECT_EQ(label.height(), 240);
        const Scan read = scan(label);
        EXPECT_EQ(read.format, c.format);
        EXPECT_EQ(read.text, c.scanned);
    }
}

// Labels print alike on every machine: their texts never fall back to the system's monospace.
TEST(LabelRendererTest, TextsAreSetInTheBundledMonospaceFace)
{
    for (const QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
        SCOPED_TRACE(int(weight));
        const QFont font = labelFont(20, weight);
        // QRawFont and QFontInfo tell which face was really matched; the QFont itself would only
        // repeat the requested family and hide a fallback.
        EXPECT_EQ(QRawFont::fromFont(font).familyName(), QString("Roboto Mono"));
        EXPECT_EQ(QFontInfo(font).family(), QString("Roboto Mono"));
        EXPECT_EQ(QFontInfo(font).bold(), weight == QFont::Bold);
    }
}

TEST(LabelRendererTest, KeepsTheMarginsAndStartsBelowTheShopName)
{
    const MonoBitmap bare =
        renderLabelBitmap("2000000000015", "Corvanta", std::nullopt, std::nullopt, 58, 40);
    const MonoBitmap shop = renderLabelBitmap("2000000000015", "Corvanta", std::nullopt,
                                              QString("  rahim store "), 58, 40);
    // The saved pictures are for looking at; no expectation depends on them.
    picture(bare).save(outputPath("label_58x40_bare.png"));
    picture(shop).save(outputPath("label_58x40_shop.png"));
    picture(renderLabelBitmap("ABC-123", "A name far too long for a small label",
                              QString("1,250,000.00"), QString("Rahim Store"), 30, 20))
        .save(outputPath("label_30x20_long.png"));

    // A bitmap without ink yields its height, here 40 x 8 = 320, so a blank bare label fails the
    // upper bound below.
    const auto firstInk = [](const MonoBitmap &bitmap) {
        int y = 0;
        while (y < bitmap.height() && !rowHasInk(bitmap, y))
            ++y;
        return y;
    };
    // Without a shop line the title row begins 16 dots down, and its capitals stand in the upper
    // half of its 40-dot line.
    EXPECT_GE(firstInk(bare), 16);
    EXPECT_LT(firstInk(bare), 16 + 20);
    EXPECT_GE(firstInk(shop), 16);
    // Both margins checked here are 16 dots wide: the last 16 rows, and 16 / 8 = 2 bytes at the
    // start of each row.
    for (const MonoBitmap *label : {&bare, &shop}) {
        for (int y = label->height() - 16; y < label->height(); ++y)
            EXPECT_FALSE(rowHasInk(*label, y)) << "row " << y;
        // The left margin is the first two bytes of every row.
        for (int y = 0; y < label->height(); ++y)
            EXPECT_EQ(label->bytes().sliced(qsizetype(y) * label->stride(), 2),
                      QByteArrayView("\0\0", 2))
                << "row " << y;
    }
}

TEST(LabelRendererTest, RefusesLabelsWithoutRowsAndTextsNoBarcodeCarries)
{
    // A height of zero is refused here, although MonoBitmap itself accepts empty pictures.
    EXPECT_THROW(renderLabelBitmap("2000000000015", "Corvanta", std::nullopt, std::nullopt, 50, 0),
                 std::invalid_argument);
    // Bengali letters fit neither EAN-13 nor Code 128, and the renderer must throw rather than
    // return a label without a barcode.
    EXPECT_THROW(renderLabelBitmap("ঢাকা", "Corvanta", std::nullopt, std::nullopt, 50, 30),
                 std::invalid_argument);
}

} // namespace
