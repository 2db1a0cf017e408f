#include "core/printing/receipt_fonts.h"

#include "core/theme/app_fonts.h"
#include "core/utils/pdf_fallback_fonts.h"

#include <QFontMetricsF>

namespace corvanta {

namespace {

const QStringList kMonospaceFiles = {QStringLiteral(":/fonts/DejaVuSansMono.ttf"),
                                     QStringLiteral(":/fonts/DejaVuSansMono-Bold.ttf")};

constexpr PdfScript kScriptOrder[] = {PdfScript::bengali, PdfScript::devanagari, PdfScript::arabic};

void appendFamilies(QStringList &families, const QString &path)
{
    for (const QString &family : AppFonts::load(path).value_or(QStringList{})) {
        if (!families.contains(family))
            families.append(family);
    }
}

QStringList scriptFamilies(PdfScript script)
{
    QStringList families;
    const PdfScriptFontFiles files = pdfFontFiles().value(script);
    appendFamilies(families, files.regular);
    appendFamilies(families, files.bold);
    return families;
}

const QStringList &receiptFamilies()
{
    static const QStringList families = [] {
        QStringList result;
        for (const QString &path : kMonospaceFiles)
            appendFamilies(result, path);
        for (const PdfScript script : kScriptOrder)
            result += scriptFamilies(script);
        return result;
    }();
    return families;
}

const QStringList &arabicFirstFamilies()
{
    static const QStringList families = [] {
        QStringList result = scriptFamilies(PdfScript::arabic);
        for (const QString &family : receiptFamilies()) {
            if (!result.contains(family))
                result.append(family);
        }
        return result;
    }();
    return families;
}

QFont fontOf(const QStringList &families, ReceiptTextStyle style)
{
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(int(receiptFontSize(style)));
    font.setWeight(style == ReceiptTextStyle::bold ? QFont::Bold : QFont::Normal);
    font.setStrikeOut(style == ReceiptTextStyle::struck);
    // Unhinted metrics scale linearly, so a layout measured once draws alike at every scale.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

void loadReceiptFonts()
{
    arabicFirstFamilies();
}

qreal receiptFontSize(ReceiptTextStyle style)
{
    return style == ReceiptTextStyle::bold ? 14 : 12;
}

qreal receiptLineHeight(ReceiptTextStyle style)
{
    return 1.45 * receiptFontSize(style);
}

QFont receiptFont(ReceiptTextStyle style)
{
    return fontOf(receiptFamilies(), style);
}

QFont receiptArabicFont(ReceiptTextStyle style)
{
    return fontOf(arabicFirstFamilies(), style);
}

bool isArabicLetter(QChar c)
{
    return pdfScriptOf(c.unicode()) == PdfScript::arabic;
}

qreal receiptDigitWidth()
{
    return QFontMetricsF(receiptFont(ReceiptTextStyle::normal)).horizontalAdvance(u'0');
}

} // namespace corvanta
