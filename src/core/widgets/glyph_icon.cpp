/*
 * Renders small pictures into pixmaps and wraps them as button icons. Both public functions hand a
 * paint routine to iconWithFaintState(), which runs it twice through densePixmap(), once for the
 * normal and once for the disabled state. The routines work in logical pixels and need not know
 * the density.
 */
#include "core/widgets/glyph_icon.h"

#include "core/theme/app_fonts.h"
#include "core/widgets/progress_ring.h"

#include <QPainter>
#include <QPixmap>

namespace corvanta {

namespace {

// Drawn at twice the size so that the icon stays sharp on high-density screens.
constexpr int kDensity = 2;

constexpr qreal kDisabledOpacity = 0.4;

template <typename Paint>
QPixmap densePixmap(int pixelSize, qreal opacity, const Paint &paint)
{
    // A 16 px icon gets 32 by 32 real pixels; the device pixel ratio lets the painter still work
    // in a 16 by 16 area.
    QPixmap pixmap(pixelSize * kDensity, pixelSize * kDensity);
    pixmap.setDevicePixelRatio(kDensity);
    // A new pixmap holds undefined pixels until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    paint(painter, QRectF(0, 0, pixelSize, pixelSize));
    return pixmap;
}

// The icon of a disabled button is the same picture, faint.
template <typename Paint>
QIcon iconWithFaintState(int pixelSize, const Paint &paint)
{
    QIcon icon;
    icon.addPixmap(densePixmap(pixelSize, 1.0, paint), QIcon::Normal);
    icon.addPixmap(densePixmap(pixelSize, kDisabledOpacity, paint), QIcon::Disabled);
    return icon;
}

} // namespace

QIcon glyphIcon(char16_t glyph, QColor colour, int pixelSize)
{
    return iconWithFaintState(pixelSize, [&](QPainter &painter, const QRectF &area) {
        painter.setFont(AppFonts::iconFont(pixelSize));
        painter.setPen(colour);
        painter.drawText(area, Qt::AlignCenter, QString(QChar(glyph)));
    });
}

QIcon busyIcon(QColor colour, int pixelSize)
{
    return iconWithFaintState(pixelSize, [&](QPainter &painter, const QRectF &area) {
        ProgressRing ring(pixelSize - 2, 2, colour);
        ring.resize(area.size().toSize());
        // Passing only DrawChildren leaves out the window background, which would otherwise cover
        // the transparent pixmap. The result is a still picture of the ring.
        ring.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    });
}

} // namespace corvanta
