#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// The fonts compiled into the application under ":/fonts/" (the interface text in Open Sans, its
// headings in Poppins, codes in Roboto Mono, the Noto faces for Bengali, Devanagari and Arabic
// letters, and the Material icon font), each beside its licence text. Nothing is fetched at run
// time.
namespace AppFonts {

// Registers a font file with the toolkit once for the whole run; later calls for the same path
// share the first answer, a failure included. The families the file holds, or nothing when the
// file is missing or is not a font.
std::optional<QStringList> load(const QString &path);

// Registers every font the interface draws with. False when one of them could not be loaded (the
// toolkit then substitutes a system font).
bool loadInterfaceFonts();

// The interface text family first, then the families that carry the scripts it lacks.
QStringList textFamilies();
// The same for headings, titles and the store announcement.
QStringList headingFamilies();

QString iconFamily();

// The files of the monospaced face, Roboto Mono, which the interface and the printed layouts
// share. It is registered on first use, not at start.
const QStringList &monoFontFiles();

QFont textFont(int pixelSize, QFont::Weight weight = QFont::Normal);
QFont iconFont(int pixelSize);
// Addresses, ports and codes: the monospaced face, then the faces of the scripts it lacks.
QFont monoFont(int pixelSize);

} // namespace AppFonts

} // namespace corvanta
