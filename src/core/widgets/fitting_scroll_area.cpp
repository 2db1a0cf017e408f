#include "core/widgets/fitting_scroll_area.h"

#include <QEvent>

namespace corvanta {

FittingScrollArea::FittingScrollArea(QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
}

QSize FittingScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QMargins frame = contentsMargins();
    return widget()->sizeHint().grownBy(frame);
}

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The content's wish changed: pass it on to the layout around the area.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace corvanta
