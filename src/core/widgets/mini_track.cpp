/*
 * Paints a switch track by hand and wraps it in a checkable button. The button holds the checked
 * state and passes each change to the track through its toggled signal, so the two agree without
 * the track handling input.
 */
#include "core/widgets/mini_track.h"

#include "core/theme/app_colors.h"

#include <QPainter>

namespace corvanta {

MiniTrack::MiniTrack(QSize size, int knob, QWidget *parent)
    : QWidget(parent)
    , _knob(knob)
{
    setFixedSize(size);
    // Clicks pass through to the widget beneath, which lets TrackSwitch receive them although the
    // track covers it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void MiniTrack::setOn(bool on)
{
    if (on == _on)
        return;
    _on = on;
    update();
}

void MiniTrack::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor fill(_on ? AppColors::primary : AppColors::muted);
    if (!_on)
        fill.setAlphaF(0.4);
    painter.setBrush(fill);
    const QRectF track = rect();
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The same gap is kept above, below and beside the knob: a track 44 by 24 with a knob of 18
    // gives 3, so the knob starts at 3 or at 44 - 3 - 18 = 23.
    const qreal inset = (track.height() - _knob) / 2;
    // The knob's end follows the reading direction, as a switch's does.
    const bool atRight = _on != (layoutDirection() == Qt::RightToLeft);
    const qreal left = atRight ? track.width() - inset - _knob : inset;
    const QRectF knob(left, inset, _knob, _knob);
    painter.setBrush(withAlpha(QColor(AppColors::text), 40));
    // Drawn before the knob and one pixel lower, so just its lower rim shows, as a shadow.
    painter.drawEllipse(knob.translated(0, 1));
    painter.setBrush(QColor(AppColors::onPrimary));
    painter.drawEllipse(knob);
}

TrackSwitch::TrackSwitch(QSize size, int knob, QWidget *parent)
    : QAbstractButton(parent)
    , _track(new MiniTrack(size, knob, this))
{
    setCheckable(true);
    setFixedSize(size);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::toggled, _track, &MiniTrack::setOn);
}

QSize TrackSwitch::sizeHint() const
{
    return _track->size();
}

// The override has to exist because QAbstractButton leaves paintEvent() pure virtual.
void TrackSwitch::paintEvent(QPaintEvent *)
{
    // The track draws itself.
}

} // namespace corvanta
