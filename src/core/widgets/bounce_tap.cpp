/*
 * Wraps a widget so that a left press and release within its area run a callback; `_pressed`
 * carries the press over to the release, and an empty callback turns off both taps and the hand
 * cursor.
 */
#include "core/widgets/bounce_tap.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace corvanta {

BounceTap::BounceTap(QWidget *content, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    setOnTap(std::move(onTap));
}

void BounceTap::setOnTap(std::function<void()> onTap)
{
    _onTap = std::move(onTap);
    // A press begun under the old action must not run the new one.
    _pressed = false;
    if (isTapEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void BounceTap::mousePressEvent(QMouseEvent *event)
{
    _pressed = isTapEnabled() && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void BounceTap::mouseReleaseEvent(QMouseEvent *event)
{
    // A press that leaves the target before it is released is a cancelled tap.
    const bool tapped = _pressed && event->button() == Qt::LeftButton &&
                        rect().contains(event->position().toPoint());
    _pressed = false;
    QWidget::mouseReleaseEvent(event);
    // Runs last, with the press already cleared.
    if (tapped && _onTap)
        _onTap();
}

} // namespace corvanta
