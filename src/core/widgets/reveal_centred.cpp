#include "core/widgets/reveal_centred.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWidget>

namespace corvanta {

namespace {

void centreNow(QWidget *widget, QRect area)
{
    // A hidden form of a list (its other form on show) has no place on the page.
    if (!widget->isVisible())
        return;
    if (area.isEmpty())
        area = widget->rect();
    // Innermost first: an outer area then sees where the inner one has put the row.
    for (QWidget *holder = widget->parentWidget(); holder; holder = holder->parentWidget()) {
        auto *scroll = qobject_cast<QAbstractScrollArea *>(holder);
        if (!scroll || !scroll->viewport()->isAncestorOf(widget))
            continue;
        QWidget *viewport = scroll->viewport();
        const QPoint centre = widget->mapTo(viewport, area.center());
        QScrollBar *bar = scroll->verticalScrollBar();
        bar->setValue(bar->value() + centre.y() - viewport->height() / 2);
    }
}

} // namespace

void revealCentred(QWidget *widget, QRect area)
{
    // Dropped with the widget, which is the call's context.
    QMetaObject::invokeMethod(
        widget, [widget, area] { centreNow(widget, area); }, Qt::QueuedConnection);
}

} // namespace corvanta
