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
    QSize hint = widget()->sizeHint();
    // Wrapped texts need the height they take at the width they get.
    const int frame = 2 * frameWidth();
    if (widget()->hasHeightForWidth() && width() > frame)
        hint.setHeight(widget()->heightForWidth(width() - frame));
    return hint + QSize(frame, frame);
}

bool FittingScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The content's wish changed: pass it on to the layout around the area.
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}

} // namespace corvanta
