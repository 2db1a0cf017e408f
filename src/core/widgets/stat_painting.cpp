/*
 * Gives the figure cards one width test and one rounded ground to paint on.
 */
#include "core/widgets/stat_painting.h"

#include "core/widgets/window_size.h"

#include <QPainter>

namespace corvanta {

namespace {
constexpr qreal kStatCardRadius = 16;
} // namespace

bool isCompactWidth(int windowWidth)
{
    return windowWidth < Breakpoints::wide;
}

void paintCardSurface(QPainter &painter, const QRect &area, QColor fill, QColor border)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    // The half-pixel inset centres the 1 px border on whole pixels, so it stays sharp and inside
    // area.
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), kStatCardRadius,
                            kStatCardRadius);
    painter.restore();
}

} // namespace corvanta
