/*
 * Checks two lookups with tables of cases: which scripts a list of texts calls for, and whether a
 * language code counts as right to left. Scripts are compared as sets, so the order and number of
 * letters do not matter. The trace names the failing row.
 */
#include "core/printing/pdf_fonts.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace corvanta;

TEST(PdfFonts, ScriptsComeFromTheLettersMet)
{
    using S = PdfScript;
    // Bengali is called for by more than Bengali letters: the taka sign does it, and so does the
    // row with é, a long dash and €. Curly quotes and zero-width marks call for nothing.
    const struct
    {
        const char *name;
        QStringList texts;
        QSet<PdfScript> scripts;
    } cases[] = {
        {"latin, dash and euro", {QString::fromUtf8("Café — 5 €")}, {S::bengali}},
        {"null and empty", {QString(), QString("")}, {}},
        {"plain ascii and zero-width marks",
         {QString::fromUtf8("Total\u200b\u200f 12.50 ‘x’")},
         {}},
        {"taka sign", {QString::fromUtf8("৳120")}, {S::bengali}},
        {"hindi and arabic",
         {QString::fromUtf8("नमस्ते"), QString::fromUtf8("مرحبا")},
         {S::devanagari, S::arabic}},
        {"urdu presentation forms", {QString::fromUtf16(u"\uFEFB\uFB50")}, {S::arabic}},
        {"arabic supplement and extended",
         {QString::fromUtf16(u"\u0750"), QString::fromUtf16(u"\u08A0")},
         {S::arabic}},
        {"all three", {QString::fromUtf8("চাল गेहूं أرز")}, {S::bengali, S::devanagari, S::arabic}},
        {"emoji and cjk", {QString::fromUtf8("😀 米")}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pdfScriptsForText(c.texts).scripts, c.scripts);
    }
}

TEST(PdfFonts, RightToLeftLanguages)
{
    // The code is matched up to its separator, so ur_PK counts while arx does not.
    const struct
    {
        const char *code;
        bool rtl;
    } cases[] = {
        {"ar", true},  {"AR", true}, {"ur_PK", true}, {"ar-SA", true}, {"ur", true},
        {"fa", false}, {"", false},  {"en", false},   {"arx", false},  {"-ar", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(isRtlLanguage(c.code), c.rtl);
    }
}
