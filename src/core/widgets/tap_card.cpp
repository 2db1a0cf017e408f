#include "core/widgets/tap_card.h"

#include <QKeyEvent>
#include <QLayout>
#include <QMouseEvent>

namespace corvanta {

TapCard::TapCard(std::function<void()> onTap, QWidget *parent)
    : QWidget(parent)
    , _onTap(std::move(onTap))
{
    if (_onTap) {
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
    }
}

void TapCard::mousePressEvent(QMouseEvent *event)
{
    _pressed = _onTap && event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TapCard::mouseReleaseEvent(QMouseEvent *event)
{
    const bool tapped = _pressed && rect().contains(event->position().toPoint());
    _pressed = false;
    if (tapped)
        _onTap();
    else
        QWidget::mouseReleaseEvent(event);
}

void TapCard::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (_onTap && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        _onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TapCard::clearContent()
{
    delete layout();
    const auto children = findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(children);
}

} // namespace corvanta
