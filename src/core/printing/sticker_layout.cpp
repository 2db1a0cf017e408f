/*
 * Draws a price sticker with an optional shop line, a row of name and price, and a barcode, either
 * on a paged device or into an image. Both ways encode the barcode first and end in paintSticker,
 * which works in tenths of a point; the callers differ in how they scale the painter and where
 * they put the sticker. stickerPdfLayout returns a function that can run later for whichever page
 * format is asked for, and writeStickerPdf runs such a function against a PDF in memory.
 */
#include "core/printing/sticker_layout.h"

#include "core/printing/label_barcode.h"
#include "core/theme/app_colors.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <stdexcept>

namespace corvanta {

namespace {

// The sticker is painted in tenths of a point, so that its font sizes (6.5 and 8 points) are
// whole pixel sizes that no device resolution changes.
constexpr qreal kUnitsPerPoint = 10;
constexpr qreal kInnerMargin = 56.69291338582678; // 2 mm
constexpr int kShopTextSize = 65;
constexpr int kLineTextSize = 80;
constexpr int kBarcodeTextSize = 80;
constexpr qreal kNamePriceGap = 60;
constexpr qreal kShopGap = 10;
constexpr qreal kProductGap = 30;
constexpr qreal kMaxBarcodeHeight = 360;
constexpr qreal kCutGuideWidth = 6;
constexpr qreal kMinCutSheetWidthPt = 259.2;
constexpr qreal kMinCutSheetHeightPt = 180;
constexpr int kStickerTitleLimit = 18;
constexpr int kStickerTitleKept = 15;
constexpr int kPictureDpi = 300;

QFont stickerFont(const QStringList &families, int pixelSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(families);
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

// One line inside `box`, centred when it fits, otherwise from its start and cut at the edge.
void drawClippedLine(QPainter &painter, const QRectF &box, const QString &text, qreal textWidth)
{
    const Qt::Alignment alignment = textWidth > box.width() ? Qt::AlignLeft : Qt::AlignHCenter;
    painter.drawText(box, alignment | Qt::AlignTop | Qt::TextSingleLine, text);
}

// Stacks the parts downwards, with top as the upper edge of the next one. The painter must already
// be scaled to tenths of a point, since the margins, gaps and font sizes are in that unit.
void paintSticker(QPainter &painter, const QRectF &sticker, const StickerContent &content,
                  const QStringList &families, const LabelBarcode &code)
{
    const QRectF inner = sticker.adjusted(kInnerMargin, kInnerMargin, -kInnerMargin, -kInnerMargin);
    const QString shop = content.shopName.trimmed().toUpper();
    const QFont shopFont = stickerFont(families, kShopTextSize, QFont::Bold);
    const QFont lineFont = stickerFont(families, kLineTextSize, QFont::Bold);
    const QFontMetricsF shopMetrics(shopFont);
    const QFontMetricsF lineMetrics(lineFont);

    // Without a shop name its gap goes too, which leaves more height for the barcode.
    const qreal shopHeight = shop.isEmpty() ? 0 : shopMetrics.height() + kShopGap;
    const qreal lineHeight = lineMetrics.height();
    // The barcode takes the height that is left, up to the limit. The inner height is about 606.6,
    // so a shop part of 90 and a line of 100 leave 386.6, which is cut to 360.
    const qreal barcodeHeight =
        std::min(kMaxBarcodeHeight, inner.height() - shopHeight - lineHeight - kProductGap);
    // Height that the barcode's limit leaves over is split above and below the block. In the case
    // of 386.6 cut to 360, the block starts 13.3 below the inner edge.
    qreal top =
        inner.top() + (inner.height() - shopHeight - lineHeight - kProductGap - barcodeHeight) / 2;

    if (!shop.isEmpty()) {
        painter.setPen(QColor(AppColors::Print::stickerShopName));
        painter.setFont(shopFont);
        drawClippedLine(painter, QRectF(inner.left(), top, inner.width(), shopMetrics.height()),
                        shop, shopMetrics.horizontalAdvance(shop));
        top += shopHeight;
    }

    painter.setPen(Qt::black);
    painter.setFont(lineFont);
    const QString title = stickerTitle(content.productName);
    const qreal priceWidth = lineMetrics.horizontalAdvance(content.priceText);
    const qreal gap = content.priceText.isEmpty() ? 0 : kNamePriceGap;
    // The price keeps its full width and the name gets the rest. The floor of zero covers a price
    // wider than the sticker, which would otherwise give the name a negative width.
    const qreal nameRoom = std::max(0.0, inner.width() - priceWidth - gap);
    const qreal titleWidth = lineMetrics.horizontalAdvance(title);
    const qreal nameWidth = std::min(titleWidth, nameRoom);
    // Name, gap and price are centred as one group. With an inner width of 1326.6, a name of 500,
    // a gap of 60 and a price of 300, the row starts 233.3 from the inner edge.
    const qreal rowLeft = inner.left() + (inner.width() - nameWidth - gap - priceWidth) / 2;
    drawClippedLine(painter, QRectF(rowLeft, top, nameWidth, lineHeight), title, titleWidth);
    painter.drawText(QRectF(rowLeft + nameWidth + gap, top, priceWidth, lineHeight),
                     Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip,
                     content.priceText);
    top += lineHeight + kProductGap;

    drawLabelBarcode(painter, code, stickerFont(families, kBarcodeTextSize, QFont::Normal),
                     QRectF(inner.left(), top, inner.width(), barcodeHeight), kBarcodeTextSize);
}

bool paintStickerPage(QPagedPaintDevice &device, const StickerContent &content,
                      const QStringList &families, const LabelBarcode &code,
                      const PdfPageFormat &format)
{
    const bool sheet = isCutSheet(format);
    // A format that is not a cut sheet, a roll included, has its own size ignored and gets a page
    // of exactly one sticker.
    const QSizeF page = sheet ? QSizeF(format.width, format.height) : kStickerSizePt;
    // Set before the painter begins, because the first page takes its size from the layout in
    // force at that moment.
    device.setPageLayout(
        QPageLayout(QPageSize(page, QPageSize::Point, QString(), QPageSize::ExactMatch),
                    QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    painter.setRenderHint(QPainter::Antialiasing);
    // Device pixels per tenth of a point: at 300 dots per inch this is 300 / 720, so the sticker's
    // 1440 units come to 600 pixels.
    painter.scale(device.logicalDpiX() / (72 * kUnitsPerPoint),
                  device.logicalDpiY() / (72 * kUnitsPerPoint));
    const QSizeF stickerSize = kStickerSizePt * kUnitsPerPoint;
    // On a page of 595 × 842 points the corner lies at 2255 and 3850 units, half of what the
    // sticker leaves free in each direction.
    const QPointF corner =
        sheet ? QPointF((page.width() * kUnitsPerPoint - stickerSize.width()) / 2,
                        (page.height() * kUnitsPerPoint - stickerSize.height()) / 2)
              : QPointF();
    const QRectF sticker(corner, stickerSize);
    if (sheet) {
        painter.setPen(QPen(QColor(AppColors::Print::stickerCutGuide), kCutGuideWidth));
        painter.drawRect(sticker);
    }
    paintSticker(painter, sticker, content, families, code);
    return painter.end();
}

} // namespace

PdfPageFormat stickerPageFormat()
{
    return {kStickerSizePt.width(), kStickerSizePt.height(), QMarginsF()};
}

bool isCutSheet(const PdfPageFormat &format)
{
    // Both sides must reach their minimum, so the sticker's own 144 × 72 format does not count as
    // a sheet.
    return !format.isRoll() && format.width >= kMinCutSheetWidthPt &&
           format.height >= kMinCutSheetHeightPt;
}

QString stickerTitle(const QString &productName)
{
    const QString upper = productName.toUpper();
    // The length is checked after the case change, which can lengthen a text ("ß" becomes "SS").
    // Eighteen characters stay whole; nineteen become fifteen plus three dots, so the result does
    // not exceed the limit.
    return upper.size() > kStickerTitleLimit ? upper.left(kStickerTitleKept) + QStringLiteral("...")
                                             : upper;
}

PdfLayout stickerPdfLayout(const StickerContent &content, const QStringList &families)
{
    // Encoded first: a text no symbology can carry fails before any page is started.
    const LabelBarcode code = encodeLabelBarcode(content.barcode);
    // Captured by value, because the function may run after the arguments of this call are gone.
    return [content, families, code](QPagedPaintDevice &device, const PdfPageFormat &format) {
        return paintStickerPage(device, content, families, code, format);
    };
}

QByteArray writeStickerPdf(const PdfLayout &layout, const std::optional<PdfPageFormat> &sheet)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer holds a pointer to the buffer, so the inner scope ends it before the bytes
        // are read.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Corvanta"));
        if (!layout(writer, sheet.value_or(stickerPageFormat())))
            throw std::runtime_error("the sticker could not be written as PDF");
    }
    return buffer.data();
}

QImage renderStickerPicture(const StickerContent &content, const QStringList &families)
{
    const LabelBarcode code = encodeLabelBarcode(content.barcode);
    const QSize size(kStickerSizePt.width() * kPictureDpi / 72,
                     kStickerSizePt.height() * kPictureDpi / 72);
    // The format has no transparency and a new image has undefined pixels, so the white fill
    // supplies the paper.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal scale = qreal(kPictureDpi) / (72 * kUnitsPerPoint);
    painter.scale(scale, scale);
    paintSticker(painter, QRectF(QPointF(), kStickerSizePt * kUnitsPerPoint), content, families,
                 code);
    painter.end();
    return picture;
}

} // namespace corvanta
