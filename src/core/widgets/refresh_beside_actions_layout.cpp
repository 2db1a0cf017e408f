/*
 * Places a square refresh control and the page's actions side by side. The constructor wraps both
 * widgets in items that the layout owns; the size methods measure the pair through outerSize, and
 * setGeometry fits it into the given rectangle and mirrors it for right-to-left pages. Taking an
 * item leaves its place null, and from then on sizes are empty and nothing is placed.
 */
#include "core/widgets/refresh_beside_actions_layout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>

namespace corvanta {

RefreshBesideActionsLayout::RefreshBesideActionsLayout(QWidget *refresh, QWidget *actions,
                                                       QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    // The items are made by hand because QLayout::addWidget would go through addItem, which
    // deletes whatever it is given.
    addChildWidget(refresh);
    addChildWidget(actions);
    _items = {new QWidgetItem(refresh), new QWidgetItem(actions)};
}

RefreshBesideActionsLayout::~RefreshBesideActionsLayout()
{
    // Deletes the items only; the widgets belong to their parent. A place emptied by takeAt is
    // null, and deleting null does nothing.
    for (QLayoutItem *item : _items)
        delete item;
}

void RefreshBesideActionsLayout::addItem(QLayoutItem *item)
{
    // The two places are filled by the constructor; anything else does not belong here.
    delete item;
}

QLayoutItem *RefreshBesideActionsLayout::itemAt(int index) const
{
    return index >= 0 && index < int(_items.size()) ? _items[index] : nullptr;
}

QLayoutItem *RefreshBesideActionsLayout::takeAt(int index)
{
    if (index < 0 || index >= int(_items.size()))
        return nullptr;
    return std::exchange(_items[index], nullptr);
}

int RefreshBesideActionsLayout::count() const
{
    return int(std::count_if(_items.begin(), _items.end(), [](auto *item) { return item; }));
}

QSize RefreshBesideActionsLayout::outerSize(QSize actions)
{
    // Actions of 200 by 48 give a side of 48 and a total of 256 by 48; actions of 200 by 30 give
    // the least side, 40, and 248 by 40.
    const int side = std::max(kMinSide, actions.height());
    return {side + kGap + actions.width(), side};
}

QSize RefreshBesideActionsLayout::sizeHint() const
{
    if (!refreshItem() || !actionsItem())
        return {};
    return outerSize(actionsItem()->sizeHint());
}

QSize RefreshBesideActionsLayout::minimumSize() const
{
    if (!refreshItem() || !actionsItem())
        return {};
    return outerSize(actionsItem()->minimumSize());
}

QSize RefreshBesideActionsLayout::maximumSize() const
{
    // The pair never asks for more than its preferred size, as stretching would not help a square.
    return sizeHint();
}

void RefreshBesideActionsLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    if (!refreshItem() || !actionsItem())
        return;
    const int maxWidth = rect.width();
    const int maxHeight = rect.height();
    const QSize wanted = actionsItem()->sizeHint();
    // The inner max keeps the upper bound from falling below 0 in a narrow rectangle, since
    // std::clamp needs ordered bounds.
    const int actionsWidth = std::clamp(wanted.width(), 0, std::max(0, maxWidth - kMinSide - kGap));
    const int actionsHeight = std::clamp(wanted.height(), 0, std::max(0, maxHeight));
    const int side = std::min(std::max(kMinSide, actionsHeight), maxHeight);
    // Centres actions lower than the square: at 30 high beside a side of 40 they start 5 down.
    const int actionsTop = (side - actionsHeight) / 2;

    QPoint refreshAt(0, 0);
    QPoint actionsAt(side + kGap, actionsTop);
    const QWidget *host = parentWidget();
    if (host && host->layoutDirection() == Qt::RightToLeft) {
        // Mirrored, so that the refresh square still comes first in reading order.
        actionsAt = QPoint(0, actionsTop);
        refreshAt = QPoint(actionsWidth + kGap, 0);
        // The content hugs the start edge, which is the right one.
        const int ownWidth = std::min(side + kGap + actionsWidth, maxWidth);
        // In a width of 300 with actions of 200 by 40, the pair takes 248 and moves by 52: the
        // actions start at 52 and the square at 260, ending at the right edge.
        const QPoint shift(maxWidth - ownWidth, 0);
        actionsAt += shift;
        refreshAt += shift;
    }
    // The square follows the actions whatever size the control itself prefers.
    refreshItem()->widget()->setGeometry(QRect(rect.topLeft() + refreshAt, QSize(side, side)));
    actionsItem()->setGeometry(
        QRect(rect.topLeft() + actionsAt, QSize(actionsWidth, actionsHeight)));
}

} // namespace corvanta
