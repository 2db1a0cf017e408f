#pragma once

#include <QColor>
#include <QIcon>

namespace corvanta {

// A glyph of the icon font as an icon for buttons; faint on a disabled button.
QIcon glyphIcon(char16_t glyph, QColor colour, int pixelSize);

// The busy mark as an icon, for buttons that wait.
QIcon busyIcon(QColor colour, int pixelSize);

} // namespace corvanta
