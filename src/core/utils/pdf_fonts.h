#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

namespace corvanta {

// Scripts for which PDF documents need a fallback font, in the order the fonts are tried.
enum class PdfScript { bengali, devanagari, arabic };

struct PdfTextScripts
{
    QSet<PdfScript> scripts;
};

// The scripts met in the texts; null texts are skipped.
PdfTextScripts pdfScriptsForText(const QStringList &texts);

// True for languages written right to left ("ar", "ur", with any region: "ar-SA", "ur_PK").
bool isRtlLanguage(const QString &languageCode);

} // namespace corvanta
