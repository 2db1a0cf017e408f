/*
 * Lays out two widgets side by side or one under the other, depending on the width at hand. One
 * routine serves both measuring and placing: it returns the height in either case and moves the
 * widgets only when told to, so the height promised to the parent and the real placement follow
 * the same rule. The size hint describes the single line, the minimum size only the larger item,
 * which lets a parent squeeze the layout into its stacked form.
 */
#include "core/widgets/trailing_or_under_layout.h"

#include <QWidget>
#include <QWidgetItem>

#include <algorithm>
#include <utility>

namespace corvanta {

TrailingOrUnderLayout::TrailingOrUnderLayout(QWidget *lead, QWidget *trail, int spacing,
                                             QWidget *parent)
    : QLayout(parent)
    , _spacing(spacing)
{
    setContentsMargins(0, 0, 0, 0);
    addChildWidget(lead);
    addChildWidget(trail);
    _items = {new QWidgetItem(lead), new QWidgetItem(trail)};
}

TrailingOrUnderLayout::~TrailingOrUnderLayout()
{
    for (QLayoutItem *item : _items)
        delete item;
}

void TrailingOrUnderLayout::addItem(QLayoutItem *item)
{
    // The two items come with the constructor.
    delete item;
}

QLayoutItem *TrailingOrUnderLayout::itemAt(int index) const
{
    return index >= 0 && index < 2 ? _items.at(size_t(index)) : nullptr;
}

QLayoutItem *TrailingOrUnderLayout::takeAt(int index)
{
    if (index < 0 || index >= 2)
        return nullptr;
    // The slot becomes null, so the item now belongs to the caller and the destructor does not
    // delete it.
    return std::exchange(_items.at(size_t(index)), nullptr);
}

int TrailingOrUnderLayout::count() const
{
    return int(std::count_if(_items.begin(), _items.end(), [](QLayoutItem *item) { return item; }));
}

bool TrailingOrUnderLayout::fitsOneLine(int width) const
{
    if (!_items[0] || !_items[1])
        return true;
    // Hints of 120 and 80 with a spacing of 8 need 208: a width of 208 keeps one line, 207 stacks.
    return _items[0]->sizeHint().width() + _spacing + _items[1]->sizeHint().width() <= width;
}

int TrailingOrUnderLayout::heightForWidth(int width) const
{
    return place(QRect(0, 0, width, 0), false);
}

QSize TrailingOrUnderLayout::sizeHint() const
{
    QSize size;
    for (const QLayoutItem *item : _items) {
        if (!item)
            continue;
        const QSize hint = item->sizeHint();
        // The spacing counts only once there is some width before it, so a single item gets none.
        size = QSize(size.width() + (size.width() ? _spacing : 0) + hint.width(),
                     std::max(size.height(), hint.height()));
    }
    return size;
}

QSize TrailingOrUnderLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : _items) {
        if (item)
            size = size.expandedTo(item->minimumSize());
    }
    return size;
}

void TrailingOrUnderLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    place(rect, true);
}

int TrailingOrUnderLayout::place(const QRect &rect, bool apply) const
{
    QLayoutItem *lead = _items[0];
    QLayoutItem *trail = _items[1];
    if (!lead || !trail)
        return 0;
    const QSize leadHint = lead->sizeHint();
    const QSize trailHint = trail->sizeHint();
    const bool rtl = parentWidget() && parentWidget()->layoutDirection() == Qt::RightToLeft;
    // Turns an x measured from the leading edge into a real rectangle, mirrored for right-to-left.
    // QRect::right() is one less than the true edge, hence the + 1: in a rect from 0 to a width of
    // 300, x 0 and width 80 give left = 299 + 1 - 0 - 80 = 220.
    const auto at = [&rect, rtl](int x, int y, int width, int height) {
        const int left = rtl ? rect.right() + 1 - x - width : rect.x() + x;
        return QRect(left, rect.y() + y, width, height);
    };
    if (fitsOneLine(rect.width())) {
        const int height = std::max(leadHint.height(), trailHint.height());
        if (apply) {
            // With a width of 300, a spacing of 8 and a trail of 80, the lead gets 212 and the
            // trail starts at 220.
            const int leadWidth = rect.width() - _spacing - trailHint.width();
            lead->setGeometry(
                at(0, (height - leadHint.height()) / 2, leadWidth, leadHint.height()));
            trail->setGeometry(at(rect.width() - trailHint.width(),
                                  (height - trailHint.height()) / 2, trailHint.width(),
                                  trailHint.height()));
        }
        return height;
    }
    if (apply) {
        lead->setGeometry(at(0, 0, rect.width(), leadHint.height()));
        // A trail wider than the rect is cut to its width, so it does not stick out.
        trail->setGeometry(at(0, leadHint.height() + _spacing,
                              std::min(trailHint.width(), rect.width()), trailHint.height()));
    }
    return leadHint.height() + _spacing + trailHint.height();
}

} // namespace corvanta
