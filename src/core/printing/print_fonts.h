#pragma once

#include <QStringList>

namespace corvanta {

// The faces every printed layout (receipts, labels) draws with, all compiled into the program, so
// that a print looks the same on every machine whatever fonts it has: Roboto Mono, then the
// bundled faces for the letters it lacks. Layouts name these families and no generic one, since
// the system's choice for "monospace" differs from machine to machine. The faces are registered on
// first use; one that cannot be loaded is left out.
namespace PrintFonts {

// "Roboto Mono", then the Bengali, Devanagari and Arabic faces.
const QStringList &families();

// The monospace face carries Arabic letters without their joining forms, so they would print
// apart; runs of Arabic letters take these families, which try the Arabic faces first.
const QStringList &arabicFirstFamilies();

} // namespace PrintFonts

} // namespace corvanta
