/*
 * Draws a label into a white image and packs it into a 1-bit bitmap for the printer. The rows are
 * placed from top to bottom: the shop's name, then the product's name and price side by side, then
 * the barcode in the height that remains. Texts are laid out before they are drawn, because
 * centring and the top of the next row depend on their measured sizes. A size or barcode text that
 * cannot work ends in std::invalid_argument.
 */
#include "core/printing/label_renderer.h"

#include "core/printing/label_barcode.h"
#include "core/printing/print_fonts.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

namespace corvanta {

namespace {

constexpr int kDotsPerMm = 8;
constexpr double kMargin = 16;
constexpr double kPriceGap = 12;
constexpr double kMinNameWidth = 40;
constexpr int kLabelTitleLimit = 25;
constexpr int kLabelTitleKept = 22;
// Fonts are sized in points; at 72 dots per inch a point is one dot, fractions included.
constexpr int kDotsPerMeterAt72Dpi = 2835;

// One line of text, cut with "…" when it is wider than `maxWidth` (never without a limit).
struct TextLine
{
    QString text;
    QFont font;
    QSizeF size;
};

TextLine layOut(const QString &text, const QFont &font, const QPaintDevice &device,
                std::optional<double> maxWidth)
{
    // Measured for the target image, whose resolution makes points equal dots; other metrics would
    // not match what is drawn.
    const QFontMetricsF metrics(font, &device);
    const QString shown = maxWidth ? metrics.elidedText(text, Qt::ElideRight, *maxWidth) : text;
    return TextLine{shown, font, QSizeF(metrics.horizontalAdvance(shown), metrics.height())};
}

void draw(QPainter &painter, const TextLine &line, QPointF topLeft)
{
    painter.setFont(line.font);
    painter.drawText(QRectF(topLeft, line.size), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     line.text);
}

} // namespace

QFont labelFont(double pointSize, QFont::Weight weight)
{
    QFont font;
    font.setFamilies(PrintFonts::families());
    font.setPointSizeF(pointSize);
    font.setWeight(weight);
    return font;
}

LabelTextSizes labelTextSizes(int heightDots)
{
    // A label 240 dots high gets 30 for the main text, about 21.8 for the shop and 26.7 for the
    // barcode digits. The bounds take over on very low or tall labels.
    const double height = heightDots;
    return LabelTextSizes{std::clamp(height / 8, 16.0, 40.0), std::clamp(height / 11, 12.0, 28.0),
                          std::clamp(height / 9, 14.0, 32.0)};
}

QString labelTitle(const QString &name)
{
    // Upper-cased before counting, since that can lengthen a text ("ß" becomes "SS"). A name of 26
    // characters keeps 22 and gains three dots, 25 in all.
    const QString upper = name.toUpper();
    return upper.size() > kLabelTitleLimit ? upper.left(kLabelTitleKept) + QStringLiteral("...")
                                           : upper;
}

MonoBitmap renderLabelBitmap(const QString &barcode, const QString &name,
                             const std::optional<QString> &priceText,
                             const std::optional<QString> &shopName, int widthMm, int heightMm)
{
    const int width = widthMm * kDotsPerMm;
    const int height = heightMm * kDotsPerMm;
    // The margins take 32 dots, so a label 4 mm wide is refused and one of 5 mm, 40 dots, passes.
    if (width <= 2 * kMargin || height <= 0)
        throw std::invalid_argument("the label has no room to print on");
    const double content = width - 2 * kMargin;
    // Encoded first: a text no symbology can carry fails before anything is drawn.
    const LabelBarcode code = encodeLabelBarcode(barcode);

    QImage image(width, height, QImage::Format_RGBA8888);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);

    const LabelTextSizes sizes = labelTextSizes(height);
    const QFont mainFont = labelFont(sizes.main, QFont::Bold);

    // Stays 0 when the shop's name is missing or blank, so the product row moves up to the margin.
    double top = 0;
    const QString shop = shopName.value_or(QString()).trimmed().toUpper();
    if (!shop.isEmpty()) {
        const TextLine line = layOut(shop, labelFont(sizes.shop, QFont::Bold), image, content);
        draw(painter, line, QPointF((content - line.size.width()) / 2 + kMargin, kMargin));
        top = line.size.height() + 2;
    }

    // The price is measured first and without a limit, as it must not be cut; the name gives way.
    // With 368 dots of content and a price 100 wide, the name gets 368 - 100 - 12 = 256.
    std::optional<TextLine> price;
    if (priceText)
        price = layOut(*priceText, mainFont, image, std::nullopt);
    const double nameLimit =
        price ? std::clamp(content - price->size.width() - kPriceGap, kMinNameWidth, content)
              : content;
    const TextLine title = layOut(labelTitle(name), mainFont, image, nameLimit);
    // Name, gap and price are centred as one block, using the name's width after any cut.
    const double rowWidth = title.size.width() + (price ? kPriceGap + price->size.width() : 0);
    const double rowLeft = (content - rowWidth) / 2 + kMargin;
    const double rowTop = top + kMargin;
    draw(painter, title, QPointF(rowLeft, rowTop));
    double rowHeight = title.size.height();
    if (price) {
        draw(painter, *price, QPointF(rowLeft + title.size.width() + kPriceGap, rowTop));
        rowHeight = std::max(rowHeight, price->size.height());
    }

    const double barcodeTop = rowTop + rowHeight + 4;
    // Requires more than the digits and the 2-dot gap that drawLabelBarcode sets aside, so some
    // height is left for bars. On 240 dots with the barcode starting at 85, 139 remain.
    if (height - kMargin - barcodeTop <= sizes.barcode + 2)
        throw std::invalid_argument("the label is too small for its barcode");
    drawLabelBarcode(painter, code, labelFont(sizes.barcode, QFont::Normal),
                     QRectF(kMargin, barcodeTop, content, height - kMargin - barcodeTop));
    // Painting must be finished before the pixels are read.
    painter.end();

    // RGBA8888 stores red, green, blue and alpha in the byte order fromRgba reads, and at 4 bytes
    // per pixel its rows have no padding. The view borrows the image's memory, while the returned
    // bitmap holds its own packed bytes.
    const QByteArrayView rgba(image.constBits(), image.sizeInBytes());
    return MonoBitmap::fromRgba(rgba, width, height);
}

} // namespace corvanta
