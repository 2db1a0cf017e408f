/*
 * Follows a receipt from its data to pixels and to a PDF page. The raster tests compose or render
 * the sample receipt with the wording of a language and read the pixels back for size, ink and
 * reading direction. The page tests first check the placement arithmetic alone, in points, and
 * then write a whole layout and read the page size out of the PDF text. An infinite page height
 * stands for a roll throughout.
 */
#include "core/printing/receipt_pdf.h"
#include "core/printing/receipt_raster.h"
#include "support/fake_system_printing.h"
#include "support/qt_printers.h"
#include "support/receipt_fixture.h"
#include "support/test_output.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace corvanta {
namespace {

TEST(ReceiptRaster, KeepsTheReceiptsProportionsAtEveryPrinterWidth)
{
    const test::ReceiptWordingFixture en;
    const ReceiptPainter composed = composeReceipt(test::sampleReceipt(), u"en"_qs, en.wording());
    for (const int dots : {384, 576}) {
        SCOPED_TRACE(dots);
        const ReceiptRaster raster =
            renderReceiptRaster(test::sampleReceipt(), u"en"_qs, dots, en.wording());
        EXPECT_EQ(raster.width, dots);
        // A fraction of a row is rounded up so that the last line is not cut. A receipt composed
        // at 200 by 501, for instance, would need 961.92 rows at 384 dots and get 962.
        EXPECT_EQ(raster.height, int(std::ceil(composed.height() * dots / composed.width())));
        ASSERT_EQ(raster.rgba.size(), qsizetype(raster.width) * raster.height * 4);
        // Opaque white paper at the top-left corner.
        EXPECT_EQ(raster.rgba.left(4), QByteArray("\xff\xff\xff\xff", 4));
        // One opaque black pixel shows that something was drawn and the raster is not just blank
        // paper.
        EXPECT_TRUE(raster.rgba.contains(QByteArray("\x00\x00\x00\xff", 4)));
    }
}

// The leftmost and rightmost columns with ink within the box's rows.
std::pair<int, int> inkColumns(const QImage &image, const QRectF &box)
{
    // The start values are crossed on purpose: without ink the result is {width, -1}, which the
    // caller notices because first is then greater than last.
    int first = image.width();
    int last = -1;
    for (int y = int(box.top()); y < int(box.bottom()) && y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The alpha test matters because a fully transparent pixel can have zero colour values
            // and would otherwise pass for black ink.
            if (qGray(image.pixel(x, y)) < 128 && qAlpha(image.pixel(x, y)) > 128) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return {first, last};
}

TEST(ReceiptRaster, StartAlignedTextsStandAtTheReadingStartEdge)
{
    for (const QString &language : {u"en"_qs, u"ar"_qs}) {
        SCOPED_TRACE(language.toStdString());
        const test::ReceiptWordingFixture fixture(language);
        const ReceiptPainter receipt =
            composeReceipt(test::sampleReceipt(), language, fixture.wording());
        // At scale 1 a pixel equals one unit of the composed receipt, so the text's box can be
        // used directly as image rows.
        const QImage image = rasteriseReceipt(receipt, 1);
        const auto item = std::find_if(receipt.texts().cbegin(), receipt.texts().cend(),
                                       [](const ReceiptText &t) { return t.text == u"Rice 5kg"; });
        ASSERT_NE(item, receipt.texts().cend());
        // The scan covers the full image width, not only the box, so other ink in the same rows
        // would count too and break the half-width checks below.
        const auto [first, last] = inkColumns(image, item->box);
        ASSERT_LE(first, last);
        if (language == u"en") {
            EXPECT_LE(first, 2);
            EXPECT_LT(last, image.width() / 2);
        } else {
            // Mirrors the left-to-right case: there the ink starts in columns 0 to 2, here it ends
            // in one of the last three, such as 397 to 399 of a 400 pixel image.
            EXPECT_GE(last, image.width() - 3);
            EXPECT_GT(first, image.width() / 2);
        }
    }
}

// Pictures to look at: a Latin receipt, one with Bengali digits and a right-to-left one.
TEST(ReceiptRaster, SavesReceiptPicturesToLookAt)
{
    for (const QString &language : {u"en"_qs, u"bn"_qs, u"ar"_qs}) {
        SCOPED_TRACE(language.toStdString());
        const test::ReceiptWordingFixture fixture(language);
        const ReceiptRaster raster =
            renderReceiptRaster(test::sampleReceipt(), language, 576, fixture.wording());
        // The image borrows the raster's bytes, so the raster has to stay alive until the picture
        // is saved. Four bytes per pixel keep each row aligned as QImage expects, without padding.
        const QImage image(reinterpret_cast<const uchar *>(raster.rgba.constData()), raster.width,
                           raster.height, QImage::Format_RGBA8888);
        EXPECT_TRUE(image.save(test::outputPath(u"receipt_%1.png"_qs.arg(language))));
    }
}

// A4 in points, from 210 mm × 72 / 25.4; the height comes from 297 mm in the same way.
constexpr qreal kA4Width = 595.2755905511812;
constexpr qreal kA4Height = 841.8897637795276;
constexpr qreal kInfinite = std::numeric_limits<qreal>::infinity();

TEST(ReceiptPage, PlacesThePictureAtTheTopCentreBetweenTwoBands)
{
    const QSize picture(800, 2000); // 172.8 pt wide gives 432 pt high
    const ReceiptPagePlacement a4 = receiptPagePlacement(picture, {kA4Width, kA4Height, {}});
    EXPECT_EQ(a4.pageSize, QSizeF(kA4Width, kA4Height));
    EXPECT_DOUBLE_EQ(a4.topBand.top(), 0);
    // On a sheet the band keeps the roll's width and is centred; on a roll it takes the full page
    // width, as the 400 pt case below shows.
    EXPECT_NEAR(a4.topBand.width(), kReceiptRollWidthPt, 1e-9);
    EXPECT_NEAR(a4.topBand.center().x(), kA4Width / 2, 1e-9);
    EXPECT_NEAR(a4.picture.width(), 172.8, 1e-9);
    EXPECT_NEAR(a4.picture.height(), 432, 1e-9);
    EXPECT_NEAR(a4.picture.center().x(), kA4Width / 2, 1e-9);
    // The same gap separates the picture from both bands, so moving one edge moves everything
    // below it.
    EXPECT_NEAR(a4.picture.top(), a4.topBand.bottom() + 5.669291338582678, 1e-9);
    EXPECT_NEAR(a4.bottomBand.top(), a4.picture.bottom() + 5.669291338582678, 1e-9);
    EXPECT_NEAR(a4.bottomBand.height(), 42.51968503937008, 1e-9);

    const ReceiptPagePlacement roll =
        receiptPagePlacement(picture, {kReceiptRollWidthPt, kInfinite, {}});
    // An infinite height cannot be a page size, so the page ends where the bottom band ends.
    EXPECT_NEAR(roll.pageSize.height(), roll.bottomBand.bottom(), 1e-9);
    EXPECT_NEAR(roll.pageSize.width(), kReceiptRollWidthPt, 1e-9);
    // The roll placement is the A4 one shifted left by half the difference in width; no vertical
    // position changes.
    EXPECT_EQ(roll.picture, a4.picture.translated(-(kA4Width - kReceiptRollWidthPt) / 2, 0));

    // A sheet shorter than the receipt shrinks it to fit; a wide roll keeps the picture's size.
    const ReceiptPagePlacement small = receiptPagePlacement(picture, {300, 400, {}});
    // The picture alone would be 432 pt high, so it has to shrink until the bottom band ends
    // exactly at 400.
    EXPECT_NEAR(small.bottomBand.bottom(), 400, 1e-9);
    EXPECT_LT(small.picture.width(), 172.8);
    EXPECT_NEAR(small.picture.center().x(), 150, 1e-9);
    const ReceiptPagePlacement wideRoll = receiptPagePlacement(picture, {400, kInfinite, {}});
    EXPECT_NEAR(wideRoll.picture.width(), 172.8, 1e-9);
    EXPECT_NEAR(wideRoll.topBand.width(), 400, 1e-9);
}

TEST(ReceiptPage, TheLayoutWritesOnePdfPageOfTheAskedFormat)
{
    const test::ReceiptWordingFixture en;
    // One layout serves both formats: the page size is chosen when the PDF is written, not when
    // the layout is built.
    const PdfLayout layout = buildReceiptPdfLayout(test::sampleReceipt(), u"en"_qs, en.wording());
    static const QRegularExpression mediaBox(u"/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"_qs);
    struct Case
    {
        PdfPageFormat format;
        bool roll;
    };
    for (const Case &c : {Case{{kA4Width, kA4Height, {}}, false},
                          Case{{kReceiptRollWidthPt, kInfinite, {14, 14, 14, 14}}, true}}) {
        SCOPED_TRACE(c.roll ? "roll" : "A4");
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the text search.
        const QString pdf = QString::fromLatin1(test::FakeSystemPrinting::pdfOf(layout, c.format));
        ASSERT_TRUE(pdf.startsWith(u"%PDF"));
        const QRegularExpressionMatch box = mediaBox.match(pdf);
        ASSERT_TRUE(box.hasMatch());
        // The character after the name is part of the search so that the page tree's "/Type
        // /Pages" is not counted as a page.
        EXPECT_EQ(pdf.count(u"/Type /Page\n"_qs) + pdf.count(u"/Type /Page\r"_qs) +
                      pdf.count(u"/Type /Page "_qs),
                  1);
        // The roll's margins of 14 do not narrow the page: the full format width is expected.
        EXPECT_NEAR(box.captured(1).toDouble(), c.format.width, 1);
        if (c.roll)
            EXPECT_LT(box.captured(2).toDouble(), kA4Height);
        else
            EXPECT_NEAR(box.captured(2).toDouble(), kA4Height, 1);
    }
}

TEST(ReceiptPage, JobIsNamedByTheReceiptNumber)
{
    ReceiptData data = test::sampleReceipt();
    EXPECT_EQ(receiptJobName(data), u"R-1001"_qs);
    data.receiptNumber.clear();
    EXPECT_EQ(receiptJobName(data), u"receipt"_qs);
}

} // namespace
} // namespace corvanta
