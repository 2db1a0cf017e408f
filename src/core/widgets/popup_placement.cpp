#include "core/widgets/popup_placement.h"

#include <QRect>
#include <QWidget>

#include <algorithm>

namespace corvanta {

QPoint popupPosition(const QWidget *anchor, QSize size, PopupEdge edge, int gap)
{
    const QWidget *window = anchor->window();
    const QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    const QRect around(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    const bool rtl = anchor->layoutDirection() == Qt::RightToLeft;
    const bool alignLeft = (edge == PopupEdge::start) != rtl;
    int x = alignLeft ? around.left() : around.right() + 1 - size.width();
    x = std::max(bounds.left(), std::min(x, bounds.right() + 1 - size.width()));

    int y = around.bottom() + 1 + gap;
    const int above = around.top() - gap - size.height();
    if (y + size.height() > bounds.bottom() + 1)
        y = above >= bounds.top() ? above
                                  : std::max(bounds.top(), bounds.bottom() + 1 - size.height());
    return {x, y};
}

} // namespace corvanta
