/*
 * Draws a still, open ring, either as a widget or as an icon. Both go through drawRing, so a busy
 * button and a free-standing ring look alike for the same diameter, stroke and colour.
 */
#include "core/widgets/progress_ring.h"

#include "core/widgets/painted_icon.h"

#include <QPainter>

namespace corvanta {

namespace {
// Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
constexpr int kArcStart = 90 * 16;
// Negative spans run clockwise: from twelve o'clock round to nine, leaving the upper left quarter
// open.
constexpr int kArcSpan = -270 * 16;

void drawRing(QPainter &painter, const QRectF &box, qreal strokeWidth, QColor colour)
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(colour, strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    // The pen is centred on the arc, so half its width would fall outside the box: a box of 20
    // with a stroke of 4 gets an arc 16 across.
    const qreal inset = strokeWidth / 2;
    painter.drawArc(box.adjusted(inset, inset, -inset, -inset), kArcStart, kArcSpan);
}

} // namespace

ProgressRing::ProgressRing(int diameter, qreal strokeWidth, QColor colour, QWidget *parent)
    : QWidget(parent)
    , _diameter(diameter)
    , _strokeWidth(strokeWidth)
    , _colour(colour)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QIcon ProgressRing::toIcon(int diameter, qreal strokeWidth, QColor colour)
{
    return paintedIcon(diameter, [strokeWidth, colour](QPainter &painter, const QRect &box) {
        drawRing(painter, box, strokeWidth, colour);
    });
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Centred when a layout gives more room: a ring of 20 in a widget 40 wide starts at 10.
    const QRectF box(QPointF((width() - _diameter) / 2.0, (height() - _diameter) / 2.0),
                     QSizeF(_diameter, _diameter));
    drawRing(painter, box, _strokeWidth, _colour);
}

} // namespace corvanta
