/*
 * Keeps a widget stretched over its parent: the constructor, which needs a non-null parent,
 * installs the filter that copies each parent resize, and showing the layer fits and raises it
 * again.
 */
#include "core/widgets/scanner/screen_layer.h"

#include <QEvent>

namespace corvanta {

ScreenLayer::ScreenLayer(QWidget *parent)
    : QWidget(parent)
{
    parent->installEventFilter(this);
    hide();
}

void ScreenLayer::setShown(bool shown)
{
    if (shown) {
        setGeometry(parentWidget()->rect());
        raise();
    }
    setVisible(shown);
}

bool ScreenLayer::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanta
