#include "core/widgets/progress_ring.h"

#include <QPainter>

namespace corvanta {

namespace {
// Qt measures arcs in sixteenths of a degree, counter-clockwise from three o'clock.
constexpr int kArcStart = 90 * 16;
constexpr int kArcSpan = -270 * 16;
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

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(_colour, _strokeWidth);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    const qreal inset = _strokeWidth / 2;
    const QRectF ring = QRectF(QPointF(0, 0), QSizeF(_diameter, _diameter))
                            .adjusted(inset, inset, -inset, -inset)
                            .translated((width() - _diameter) / 2.0, (height() - _diameter) / 2.0);
    painter.drawArc(ring, kArcStart, kArcSpan);
}

} // namespace corvanta
