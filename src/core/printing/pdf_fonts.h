#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// Scripts for which PDF documents need a fallback font, in the order the fonts are tried.
enum class PdfScript { bengali, devanagari, arabic };

struct PdfTextScripts
{
    QSet<PdfScript> scripts;
};

// The script of one character, when it needs a fallback font.
std::optional<PdfScript> pdfScriptOf(char32_t c);

// The scripts met in the texts; null texts are skipped.
PdfTextScripts pdfScriptsForText(const QStringList &texts);

// True for languages written right to left ("ar", "ur", with any region: "ar-SA", "ur_PK").
bool isRtlLanguage(const QString &languageCode);

} // namespace corvanta
