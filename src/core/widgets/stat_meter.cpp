/*
 * Paints a share of a whole as a rounded bar over a faint track of the same colour, reading its
 * numbers afresh at each paint. The setters store new values and ask for a repaint only when
 * something changed.
 */
#include "core/widgets/stat_meter.h"

#include <QPainter>

#include <algorithm>

namespace corvanta {

StatMeter::StatMeter(int value, int max, const StatTone &tone, QWidget *parent)
    : QWidget(parent)
    , _value(value)
    , _max(max)
    , _accent(tone.accent)
{
    setObjectName(QStringLiteral("statMeter"));
    setFixedHeight(kHeight);
}

void StatMeter::setValue(int value, int max)
{
    if (value == _value && max == _max)
        return;
    _value = value;
    _max = max;
    update();
}

void StatMeter::setTone(const StatTone &tone)
{
    if (_accent == QColor(tone.accent))
        return;
    _accent = QColor(tone.accent);
    update();
}

double StatMeter::fraction(int value, int max)
{
    if (max < 1)
        return 0;
    // Values outside the range are pinned, so 15 of 10 fills the bar and -2 of 10 leaves it empty;
    // the cast keeps 3 of 4 at 0.75 instead of an integer 0.
    return std::clamp(double(value) / max, 0.0, 1.0);
}

void StatMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = height() / 2.0;
    QColor track = _accent;
    track.setAlphaF(0.15);
    painter.setBrush(track);
    painter.drawRoundedRect(rect(), radius, radius);
    const double filled = fraction() * width();
    if (filled <= 0)
        return;
    QRectF bar(0, 0, filled, height());
    if (layoutDirection() == Qt::RightToLeft)
        bar.moveRight(width());
    painter.setBrush(_accent);
    painter.drawRoundedRect(bar, radius, radius);
}

} // namespace corvanta
