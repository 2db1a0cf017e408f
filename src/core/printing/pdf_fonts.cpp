#include "core/printing/pdf_fonts.h"

#include <algorithm>
#include <optional>

namespace corvanta {

std::optional<PdfScript> pdfScriptOf(char32_t c)
{
    const auto in = [c](char32_t first, char32_t last) { return c >= first && c <= last; };
    // The base font lacks the newer currency signs; the Bengali fallback font carries them.
    if (in(0x20A0, 0x20BF) || in(0x0980, 0x09FF))
        return PdfScript::bengali;
    if (in(0x0900, 0x097F))
        return PdfScript::devanagari;
    if (in(0x0600, 0x06FF) || in(0x0750, 0x077F) || in(0x08A0, 0x08FF) || in(0xFB50, 0xFDFF) ||
        in(0xFE70, 0xFEFF))
        return PdfScript::arabic;
    return std::nullopt;
}

PdfTextScripts pdfScriptsForText(const QStringList &texts)
{
    PdfTextScripts found;
    for (const QString &text : texts) {
        // Every script range lies in the basic plane, so code units classify like code points.
        for (const QChar c : text) {
            if (const std::optional<PdfScript> script = pdfScriptOf(c.unicode()))
                found.scripts.insert(*script);
        }
    }
    return found;
}

bool isRtlLanguage(const QString &languageCode)
{
    const QString code = languageCode.toLower();
    const auto separator =
        std::find_if(code.cbegin(), code.cend(), [](QChar c) { return c == u'-' || c == u'_'; });
    const QStringView language = QStringView(code).first(separator - code.cbegin());
    return language == u"ar" || language == u"ur";
}

} // namespace corvanta
