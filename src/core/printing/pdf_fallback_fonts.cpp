/*
 * Turns a set of scripts into the list of fonts a PDF renderer falls back on. The file table gives
 * a regular and a bold path for each script, a helper registers one path and makes a weighted font
 * from it, and the loader walks the scripts in a fixed order, keeping those for which both faces
 * load. Callers may pass their own table in place of the built-in one.
 */
#include "core/printing/pdf_fallback_fonts.h"

#include "core/theme/app_fonts.h"

#include <optional>

namespace corvanta {

namespace {

// A QSet iterates in no defined order, so this array is what makes the result repeatable. A script
// absent from it would never be loaded.
constexpr PdfScript kFallbackScriptOrder[] = {PdfScript::bengali, PdfScript::devanagari,
                                              PdfScript::arabic};

std::optional<QFont> face(const QString &path, QFont::Weight weight)
{
    const std::optional<QStringList> families = AppFonts::load(path);
    if (!families || families->isEmpty())
        return std::nullopt;
    // The family name alone does not choose between regular and bold, so the weight is set as
    // well.
    QFont font(families->first());
    font.setWeight(weight);
    return font;
}

} // namespace

const QHash<PdfScript, PdfScriptFontFiles> &pdfFontFiles()
{
    static const QHash<PdfScript, PdfScriptFontFiles> files = {
        {PdfScript::bengali,
         {QStringLiteral(":/fonts/HindSiliguri-Regular.ttf"),
          QStringLiteral(":/fonts/HindSiliguri-Bold.ttf")}},
        {PdfScript::devanagari,
         {QStringLiteral(":/fonts/Poppins-Regular.ttf"),
          QStringLiteral(":/fonts/Poppins-Bold.ttf")}},
        {PdfScript::arabic,
         {QStringLiteral(":/fonts/NotoNaskhArabic-Regular.ttf"),
          QStringLiteral(":/fonts/NotoNaskhArabic-Bold.ttf")}},
    };
    return files;
}

QCoro::Task<PdfFallbackFonts> loadPdfFonts(QSet<PdfScript> scripts,
                                           QHash<PdfScript, PdfScriptFontFiles> files)
{
    // Registering a font with the toolkit is quick and happens on this thread; the task form
    // lets callers await it like the other steps of making a document.
    QList<QFont> bold;
    QList<QFont> regular;
    for (const PdfScript script : kFallbackScriptOrder) {
        if (!scripts.contains(script) || !files.contains(script))
            continue;
        const PdfScriptFontFiles paths = files.value(script);
        const std::optional<QFont> regularFace = face(paths.regular, QFont::Normal);
        const std::optional<QFont> boldFace = face(paths.bold, QFont::Bold);
        if (!regularFace || !boldFace)
            continue;
        // Appended only once both faces are there, which keeps the two lists in step: Bengali and
        // Arabic give Bengali bold, Arabic bold, Bengali regular, Arabic regular.
        bold.append(*boldFace);
        regular.append(*regularFace);
    }
    co_return PdfFallbackFonts{bold + regular};
}

} // namespace corvanta
