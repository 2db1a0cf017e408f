/*
 * Wraps items into rows with one routine, place(), which serves both measuring and moving.
 * heightForWidth() runs it without touching the items and setGeometry() runs it for real, so both
 * break the rows at the same points. The layout owns its items until takeAt() hands one over.
 */
#include "core/widgets/flow_layout.h"

#include <QStyle>
#include <QWidget>

namespace corvanta {

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
    , _spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // An index out of range gives null, which is how Qt's own walks over a layout know where to
    // stop.
    return _items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : _items) {
        const QSize hint = item->sizeHint();
        width += hint.width() + (width ? _spacing : 0);
        height = std::max(height, hint.height());
    }
    return {width, height};
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : _items)
        size = size.expandedTo(item->minimumSize());
    return size;
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowLayout::place(const QRect &rect, bool apply) const
{
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (QLayoutItem *item : _items) {
        const QSize hint = item->sizeHint();
        // With width 100 and spacing 8, hints of 60 and 50 wrap: the second would start at 68 and
        // end at 118. The test for x > 0 keeps an item wider than the row from leaving an empty
        // row above it.
        if (x > 0 && x + hint.width() > rect.width()) {
            x = 0;
            y += rowHeight + _spacing;
            rowHeight = 0;
        }
        // Done after the wrap, so the row is already settled. The maximum keeps the item from
        // moving back over its neighbours or before the row's start.
        if (_lastAtEnd && item == _items.constLast())
            x = std::max(x, rect.width() - hint.width());
        if (apply) {
            // QRect::right() is the last pixel inside, hence the + 1 when mirroring.
            const int left = rtl ? rect.right() + 1 - x - hint.width() : rect.x() + x;
            item->setGeometry(QRect(QPoint(left, rect.y() + y), hint));
        }
        x += hint.width() + _spacing;
        rowHeight = std::max(rowHeight, hint.height());
    }
    return y + rowHeight;
}

} // namespace corvanta
