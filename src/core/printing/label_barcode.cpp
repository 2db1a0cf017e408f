/*
 * Turns a barcode text into a row of bars and spaces with captions, and paints it. Encoding picks
 * EAN-13 when the text qualifies and Code 128 otherwise; its result is measured in modules, not
 * dots. Drawing then scales that result to the area it is given, so bars and captions stay aligned
 * at different sizes.
 */
#include "core/printing/label_barcode.h"

#include "core/printing/code128.h"
#include "core/shop/barcode_checks.h"

#include <QFont>
#include <QPainter>
#include <QRectF>
#include <QRegularExpression>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace corvanta {

namespace {

constexpr double kTextGap = 2;
// Room beside an EAN-13's bars: the first digit is printed left of them, and the right keeps the
// same width so the bars stay centred.
constexpr int kEanSideModules = 7;
// Where the digits under each half of an EAN-13 go, between its guard bars.
constexpr int kEanLeftDigitsFrom = 3;
// 3 guard modules, 42 for the left half and 5 for the centre guard make 50.
constexpr int kEanRightDigitsFrom = 50;
constexpr int kEanDigitsSpan = 42;

QList<bool> ean13Modules(const QString &text)
{
    // Width 0 gives one pixel per module, so the row has the 95 modules of an EAN-13.
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::EAN13)
                                        .setMargin(0)
                                        .encode(text.toStdWString(), 0, 0);
    QList<bool> modules;
    modules.reserve(matrix.width());
    for (int x = 0; x < matrix.width(); ++x)
        modules.append(matrix.get(x, 0));
    return modules;
}

LabelBarcode ean13(const QString &digits)
{
    // Twelve digits lack the check digit, which is added here: 400638133393 becomes 4006381333931.
    const QString full =
        digits.size() == 12 ? digits + QString::number(gtinCheckDigit(digits)) : digits;
    const QList<bool> bars = ean13Modules(full);
    LabelBarcode code;
    // 7 + 95 + 7 = 109 modules. The caption positions count from the left edge of the side room,
    // hence the added 7: for the example above "4" stands at 0, "006381" at 10 and "333931" at 57.
    code.modules = QList<bool>(kEanSideModules, false) + bars + QList<bool>(kEanSideModules, false);
    code.texts = {{full.left(1), 0, kEanSideModules},
                  {full.mid(1, 6), kEanSideModules + kEanLeftDigitsFrom, kEanDigitsSpan},
                  {full.mid(7, 6), kEanSideModules + kEanRightDigitsFrom, kEanDigitsSpan}};
    return code;
}

} // namespace

bool isEan13Text(const QString &barcode)
{
    static const QRegularExpression digits(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{12,13}")));
    if (!digits.match(barcode).hasMatch())
        return false;
    // Twelve digits pass at once, so the thirteenth is read only when it exists.
    return barcode.size() == 12 || gtinCheckDigit(barcode.left(12)) == barcode.at(12).digitValue();
}

LabelBarcode encodeLabelBarcode(const QString &barcode)
{
    if (isEan13Text(barcode))
        return ean13(barcode);
    // Thirteen digits with a wrong check digit also land here and are printed as they stand.
    std::optional<QList<bool>> modules = code128Modules(barcode);
    if (!modules)
        throw std::invalid_argument("a barcode that Code 128 cannot carry");
    LabelBarcode code;
    code.modules = std::move(*modules);
    code.texts = {{barcode, 0, int(code.modules.size())}};
    return code;
}

void drawLabelBarcode(QPainter &painter, const LabelBarcode &barcode, const QFont &font,
                      const QRectF &area)
{
    // pointSizeF() is -1 for a font sized in pixels; such a font needs the overload with an
    // explicit text height.
    drawLabelBarcode(painter, barcode, font, area, font.pointSizeF());
}

void drawLabelBarcode(QPainter &painter, const LabelBarcode &barcode, const QFont &font,
                      const QRectF &area, double textHeight)
{
    // An area 100 high with text of 20 leaves 78 for the bars; the text then fills 80 to 100.
    const double barHeight = area.height() - kTextGap - textHeight;
    const double module = area.width() / double(barcode.modules.size());
    if (barHeight > 0) {
        // Equal neighbours are joined into one rectangle. A module is rarely a whole number of
        // dots, and separate rectangles could show seams inside a wide bar.
        for (qsizetype start = 0; start < barcode.modules.size();) {
            qsizetype end = start;
            while (end < barcode.modules.size() && barcode.modules[end] == barcode.modules[start])
                ++end;
            if (barcode.modules[start]) {
                painter.fillRect(QRectF(area.left() + start * module, area.top(),
                                        (end - start) * module, barHeight),
                                 Qt::black);
            }
            start = end;
        }
    }
    painter.setFont(font);
    // Without room for bars the text starts just below the top of the area instead of above it.
    const double textTop = area.top() + std::max(barHeight, 0.0) + kTextGap;
    for (const LabelBarcode::TextPiece &piece : barcode.texts) {
        const QRectF box(area.left() + piece.firstModule * module, textTop,
                         piece.moduleCount * module, textHeight);
        // Centred on its box: a face's line is taller than its size, and set from the box's top
        // the digits would reach into the margin under the barcode.
        painter.drawText(
            box, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
            piece.text);
    }
}

} // namespace corvanta
