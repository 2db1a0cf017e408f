/*
 * Works out a pop-up's top-left corner from the global rectangles of its anchor and the anchor's
 * window. The horizontal place is chosen and clamped first, then the vertical one, and neither
 * depends on the other.
 */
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
    const int alignedLeft = around.left();
    // QRect::right() is the last pixel inside, hence the + 1: an anchor at x 100 and 50 wide has
    // right() 149, so a pop-up 80 wide starts at 70.
    const int alignedRight = around.right() + 1 - size.width();
    const bool leftFirst = (edge == PopupEdge::start) != rtl;
    auto fits = [&](int x) { return x >= bounds.left() && x + size.width() <= bounds.right() + 1; };
    // The other edge of the anchor before the window's side: the pop-up still lines up with it.
    int x = leftFirst ? alignedLeft : alignedRight;
    if (!fits(x) && fits(leftFirst ? alignedRight : alignedLeft))
        x = leftFirst ? alignedRight : alignedLeft;
    // The left bound is applied last, so a pop-up wider than the window starts at its left side
    // and runs over on the right.
    x = std::max(bounds.left(), std::min(x, bounds.right() + 1 - size.width()));

    int y = around.bottom() + 1 + gap;
    const int above = around.top() - gap - size.height();
    if (y + size.height() > bounds.bottom() + 1)
        y = above >= bounds.top() ? above
                                  : std::max(bounds.top(), bounds.bottom() + 1 - size.height());
    return {x, y};
}

} // namespace corvanta
