#pragma once

#include <QColor>
#include <QFont>

class QLabel;

namespace corvanta {

// Size, weight and colour of a line of text.
struct TextStyle
{
    int pixelSize = 14;
    QFont::Weight weight = QFont::Normal;
    QColor color;

    void applyTo(QLabel *label) const;
};

} // namespace corvanta
