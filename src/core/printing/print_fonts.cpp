/*
 * Builds two lists of font family names, one led by the monospace families and one by the Arabic
 * ones, from the families that the font files yield when loaded. Each list is made on its first
 * call and kept for the whole run; the second takes in all names of the first.
 */
#include "core/printing/print_fonts.h"

#include "core/printing/pdf_fallback_fonts.h"
#include "core/theme/app_fonts.h"

namespace corvanta::PrintFonts {

namespace {

constexpr PdfScript kScriptOrder[] = {PdfScript::bengali, PdfScript::devanagari, PdfScript::arabic};

void appendFamilies(QStringList &families, const QString &path)
{
    // A file that fails to load counts as an empty list. A regular and a bold file that share a
    // family name add it once.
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

} // namespace

const QStringList &families()
{
    static const QStringList result = [] {
        QStringList list;
        for (const QString &path : AppFonts::monoFontFiles())
            appendFamilies(list, path);
        for (const PdfScript script : kScriptOrder)
            list += scriptFamilies(script);
        return list;
    }();
    return result;
}

const QStringList &arabicFirstFamilies()
{
    static const QStringList result = [] {
        QStringList list = scriptFamilies(PdfScript::arabic);
        // The Arabic names are already in the list and are skipped here, so they keep their place
        // in front.
        for (const QString &family : families()) {
            if (!list.contains(family))
                list.append(family);
        }
        return list;
    }();
    return result;
}

} // namespace corvanta::PrintFonts
