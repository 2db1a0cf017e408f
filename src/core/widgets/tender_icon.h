#pragma once

#include <QIcon>
#include <QString>

namespace corvanta {

// A tender as a small icon: its logo when the assets hold one, else its glyph in its accent
// colour; a neutral payments glyph for a code the tender table does not know.
QIcon tenderIcon(const QString &code, int pixelSize);

} // namespace corvanta
