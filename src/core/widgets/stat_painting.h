#pragma once

#include <QColor>
#include <QRect>

class QPainter;

namespace corvanta {

// Below this window width the figure cards take their compact form.
bool isCompactWidth(int windowWidth);

// The rounded, bordered ground of a figure card.
void paintCardSurface(QPainter &painter, const QRect &area, QColor fill, QColor border);

} // namespace corvanta
