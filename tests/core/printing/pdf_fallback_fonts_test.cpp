/*
 * Checks which font faces are loaded for a set of scripts and in what order. Each loaded result is
 * awaited and then reduced to family-and-weight strings, so a missing face, an extra one or a
 * changed position breaks the comparison. The second test swaps one font path to see how a script
 * with an incomplete pair is treated.
 */
#include "core/printing/pdf_fallback_fonts.h"

#include "support/await.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

QStringList describe(const PdfFallbackFonts &loaded)
{
    QStringList faces;
    for (const QFont &font : loaded.fonts)
        faces.append(font.family() +
                     (font.weight() == QFont::Bold ? QString(" bold") : QString(" regular")));
    return faces;
}

} // namespace

TEST(PdfFallbackFonts, BoldFacesFirstThenRegularOnesInScriptOrder)
{
    using S = PdfScript;
    // A QSet has no order of its own, so the sequence of faces must come from the loader: Hind
    // Siliguri, Poppins, Noto Naskh Arabic, bold before regular.
    const struct
    {
        const char *name;
        QSet<PdfScript> scripts;
        QStringList faces;
    } cases[] = {
        {"arabic and bengali",
         {S::arabic, S::bengali},
         {"Hind Siliguri bold", "Noto Naskh Arabic bold", "Hind Siliguri regular",
          "Noto Naskh Arabic regular"}},
        {"every script",
         {S::devanagari, S::arabic, S::bengali},
         {"Hind Siliguri bold", "Poppins bold", "Noto Naskh Arabic bold", "Hind Siliguri regular",
          "Poppins regular", "Noto Naskh Arabic regular"}},
        {"devanagari", {S::devanagari}, {"Poppins bold", "Poppins regular"}},
        {"none", {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(describe(test::await(loadPdfFonts(c.scripts))), c.faces);
    }
}

TEST(PdfFallbackFonts, ScriptWithAFaceMissingIsLeftOut)
{
    QHash<PdfScript, PdfScriptFontFiles> files = pdfFontFiles();
    // Just the bold path is broken; Bengali must still lose its regular face too.
    files[PdfScript::bengali].bold = QStringLiteral(":/fonts/NoSuchFont-Bold.ttf");
    const PdfFallbackFonts loaded =
        test::await(loadPdfFonts({PdfScript::bengali, PdfScript::arabic}, files));
    EXPECT_EQ(describe(loaded),
              (QStringList{"Noto Naskh Arabic bold", "Noto Naskh Arabic regular"}));
}
