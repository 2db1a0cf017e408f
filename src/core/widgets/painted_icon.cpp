/*
 * Runs a painting function on a transparent pixmap and wraps the result as an icon.
 */
#include "core/widgets/painted_icon.h"

#include <QPixmap>

namespace corvanta {

QIcon paintedIcon(int size, const std::function<void(QPainter &, const QRect &)> &paint)
{
    constexpr int kScale = 2;
    QPixmap pixmap(size * kScale, size * kScale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(kScale, kScale);
    paint(painter, QRect(0, 0, size, size));
    painter.end();
    // Set after painting, so that it does not add to the painter's own scale: for size 20, 40 by
    // 40 pixels now count as 20 by 20.
    pixmap.setDevicePixelRatio(kScale);
    return QIcon(pixmap);
}

} // namespace corvanta
