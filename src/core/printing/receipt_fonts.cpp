/*
 * Builds the receipt's fonts and the measures derived from them, all from the text style. Both
 * font functions differ only in the order of families, so a run of Arabic letters keeps the size
 * and weight of its neighbours.
 */
#include "core/printing/receipt_fonts.h"

#include "core/printing/pdf_fallback_fonts.h"
#include "core/printing/print_fonts.h"

#include <QFontMetricsF>

namespace corvanta {

namespace {

QFont fontOf(const QStringList &families, ReceiptTextStyle style)
{
    QFont font;
    font.setFamilies(families);
    // Both sizes are whole numbers, so the cast loses nothing.
    font.setPixelSize(int(receiptFontSize(style)));
    font.setWeight(style == ReceiptTextStyle::bold ? QFont::Bold : QFont::Normal);
    font.setStrikeOut(style == ReceiptTextStyle::struck);
    // Unhinted metrics scale linearly, so a layout measured once draws alike at every scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

qreal receiptFontSize(ReceiptTextStyle style)
{
    return style == ReceiptTextStyle::bold ? 14 : 12;
}

qreal receiptLineHeight(ReceiptTextStyle style)
{
    // Gives 17.4 for the 12-unit styles and 20.3 for bold.
    return 1.45 * receiptFontSize(style);
}

QFont receiptFont(ReceiptTextStyle style)
{
    return fontOf(PrintFonts::families(), style);
}

QFont receiptArabicFont(ReceiptTextStyle style)
{
    return fontOf(PrintFonts::arabicFirstFamilies(), style);
}

bool isArabicLetter(QChar c)
{
    // Looks at a single UTF-16 unit, not a whole code point.
    return pdfScriptOf(c.unicode()) == PdfScript::arabic;
}

qreal receiptDigitWidth()
{
    return QFontMetricsF(receiptFont(ReceiptTextStyle::normal)).horizontalAdvance(u'0');
}

} // namespace corvanta
