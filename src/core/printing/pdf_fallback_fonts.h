#pragma once

#include "core/printing/pdf_fonts.h"

#include <QCoroTask>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

namespace corvanta {

// The fonts a PDF renderer tries, in order, for letters its base font lacks.
struct PdfFallbackFonts
{
    QList<QFont> fonts;
};

// The font files of a script: its regular and its bold face.
struct PdfScriptFontFiles
{
    QString regular;
    QString bold;
};

// The bundled faces for each script that PDF documents may need.
const QHash<PdfScript, PdfScriptFontFiles> &pdfFontFiles();

// Loads both faces of each script asked for (each file once for the whole run, shared by every
// caller). A script whose regular or bold face cannot be loaded is left out without complaint.
// The result lists the bold faces of the loaded scripts in script order (Bengali, Devanagari,
// Arabic), then their regular faces in the same order.
QCoro::Task<PdfFallbackFonts>
loadPdfFonts(QSet<PdfScript> scripts, QHash<PdfScript, PdfScriptFontFiles> files = pdfFontFiles());

} // namespace corvanta
