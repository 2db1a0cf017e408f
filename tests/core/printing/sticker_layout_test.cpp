/*
 * Draws product stickers and reads them back: ZXing decodes the rendered picture, and the PDF is
 * judged by the page size it declares. The helpers build a sticker with a fixed name and price,
 * scan it, and measure its ink. The tests then cover the choice of barcode type, the shortening of
 * names, the page chosen for different paper, and the refusal of a code that cannot be drawn.
 */
#include "core/printing/sticker_layout.h"

#include "support/test_output.h"

#include <QFont>
#include <QImage>
#include <QRegularExpression>

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

const QStringList kFamilies{QFont().family()};

StickerContent sticker(const QString &barcode, const QString &shop = QStringLiteral("Rahim Store"))
{
    return {QStringLiteral("Mustard oil"), barcode, QStringLiteral("৳250"), shop};
}

// The defaults stand for a scan that found nothing.
struct StickerScan
{
    ZXing::BarcodeFormat format = ZXing::BarcodeFormat::None;
    std::string text;
};

StickerScan scanSticker(const QImage &picture)
{
    // One byte per pixel is what the Lum format below expects. The grey copy has to outlive the
    // image view, which only points at its bytes.
    const QImage grey = picture.convertToFormat(QImage::Format_Grayscale8);
    // The row stride is passed because QImage pads rows to four bytes: a picture 601 pixels wide
    // would use 604 bytes per row.
    const ZXing::Result result =
        ZXing::ReadBarcode(ZXing::ImageView(grey.constBits(), grey.width(), grey.height(),
                                            ZXing::ImageFormat::Lum, int(grey.bytesPerLine())));
    return {result.format(), result.text()};
}

// The page size the PDF declares, in points.
QSizeF mediaBoxOf(const QByteArray &pdf)
{
    static const QRegularExpression box(
        QStringLiteral("/MediaBox \\[\\s*0 0 ([0-9.]+) ([0-9.]+)\\s*\\]"));
    const QRegularExpressionMatch match = box.match(QString::fromLatin1(pdf));
    // Without a match the size is invalid, -1 by -1, so the comparison with an expected page fails
    // instead of passing by chance.
    return match.hasMatch() ? QSizeF(match.captured(1).toDouble(), match.captured(2).toDouble())
                            : QSizeF();
}

int inkRowsOf(const QImage &picture)
{
    int rows = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // One dark pixel is enough for a row, and the break keeps it from being counted twice.
            if (qGray(picture.pixel(x, y)) < 128) {
                ++rows;
                break;
            }
        }
    }
    return rows;
}

} // namespace

TEST(StickerLayout, DrawsTheCodeAsEan13WhenItCanElseAsCode128)
{
    const struct
    {
        const char *name;
        QString barcode;
        ZXing::BarcodeFormat format;
        // What the scanner should return, which may differ from the input. For 200000000001 the
        // weighted sum is 2 × 1 + 1 × 3 = 5, so the check digit is 5 and the code reads
        // 2000000000015. With 6 in that place the number is no valid EAN-13 and is carried
        // unchanged as Code 128.
        std::string read;
    } cases[] = {
        {"twelve digits get their check digit", QStringLiteral("200000000001"),
         ZXing::BarcodeFormat::EAN13, "2000000000015"},
        {"thirteen with the right check digit", QStringLiteral("2000000000015"),
         ZXing::BarcodeFormat::EAN13, "2000000000015"},
        {"thirteen with a wrong check digit", QStringLiteral("2000000000016"),
         ZXing::BarcodeFormat::Code128, "2000000000016"},
        {"letters", QStringLiteral("AB-12/x"), ZXing::BarcodeFormat::Code128, "AB-12/x"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = renderStickerPicture(sticker(c.barcode), kFamilies);
        // The sticker is 144 by 72 pt, or 2 by 1 inch, so this size means 300 pixels per inch.
        EXPECT_EQ(picture.size(), QSize(600, 300));
        const StickerScan read = scanSticker(picture);
        EXPECT_EQ(read.format, c.format);
        EXPECT_EQ(read.text, c.read);
    }
    renderStickerPicture(sticker(QStringLiteral("200000000001")), kFamilies)
        .save(outputPath(QStringLiteral("sticker_ean13.png")));
}

TEST(StickerLayout, CutsLongNamesAndLeavesAnEmptyShopLineOut)
{
    EXPECT_EQ(stickerTitle(QStringLiteral("Basmati rice 5 kg")),
              QStringLiteral("BASMATI RICE 5 KG"));
    EXPECT_EQ(stickerTitle(QStringLiteral("Basmati rice 5 kgs")),
              QStringLiteral("BASMATI RICE 5 KGS")); // 18 characters stay whole
    // The cut title keeps 15 characters, including the space after the 5, and adds three dots,
    // which brings it back to the limit of 18.
    EXPECT_EQ(stickerTitle(QStringLiteral("Basmati rice 5 kgs!")),
              QStringLiteral("BASMATI RICE 5 ...")); // 19 do not

    // Without a shop line the block is shorter and still centred.
    const QImage withShop =
        renderStickerPicture(sticker(QStringLiteral("2000000000015")), kFamilies);
    // A shop name of spaces alone counts as empty, so its line is dropped.
    const QImage without = renderStickerPicture(
        sticker(QStringLiteral("2000000000015"), QStringLiteral("  ")), kFamilies);
    EXPECT_LT(inkRowsOf(without), inkRowsOf(withShop));
    EXPECT_EQ(scanSticker(without).text, "2000000000015");
}

TEST(StickerLayout, PageIsTheStickerOnLabelsAndACentredStickerOnCutSheets)
{
    const PdfLayout layout = stickerPdfLayout(sticker(QStringLiteral("2000000000015")), kFamilies);
    const struct
    {
        const char *name;
        std::optional<PdfPageFormat> sheet;
        // Whether the stock counts as a cut sheet decides the page: a cut sheet keeps its own
        // size, anything else gets the sticker's 144 by 72. At a height of 432 a width of 288
        // qualifies and 259 does not, and an endless roll never does.
        bool cutSheet;
        QSizeF page;
    } cases[] = {
        {"own page", std::nullopt, false, {144, 72}},
        {"A4", PdfPageFormat{595.28, 841.89, {}}, true, {595.28, 841.89}},
        {"2 x 1 inch label", PdfPageFormat{144, 72, {}}, false, {144, 72}},
        {"4 x 6 inch label", PdfPageFormat{288, 432, {}}, true, {288, 432}},
        {"narrow tall stock", PdfPageFormat{259, 432, {}}, false, {144, 72}},
        {"roll", PdfPageFormat{288, std::numeric_limits<qreal>::infinity(), {}}, false, {144, 72}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The row without a sheet has no format to classify; it only checks that the page falls
        // back to the sticker's own size.
        if (c.sheet) {
            EXPECT_EQ(isCutSheet(*c.sheet), c.cutSheet);
        }
        const QSizeF page = mediaBoxOf(writeStickerPdf(layout, c.sheet));
        EXPECT_NEAR(page.width(), c.page.width(), 0.5);
        EXPECT_NEAR(page.height(), c.page.height(), 0.5);
    }
}

TEST(StickerLayout, RefusesACodeNoSymbologyCarries)
{
    // Bengali letters fit neither EAN-13, which takes digits, nor Code 128. The refusal comes
    // while the layout is built, before a PDF is written.
    EXPECT_THROW(stickerPdfLayout(sticker(QStringLiteral("ঢাকা")), kFamilies),
                 std::invalid_argument);
}
