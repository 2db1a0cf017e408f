/*
 * Keeps one view per cart line in a scrolling row or column. `refresh` first lets `syncOrder`
 * drop, make and move views until they match the cart's ids, then hands each view its line and
 * scrolls to the one selected by the keyboard. The constructor makes no views, so the host has to
 * call `refresh` once to fill the list.
 */
#include "features/pos/widgets/cart_line_list.h"

#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QBoxLayout>

#include <algorithm>

namespace corvanta {

CartLineList::CartLineList(CartProvider &cart, PosKeyboard *keyboard, Factory factory,
                           Qt::Orientation orientation, int spacing, bool newestFirst,
                           QWidget *parent)
    : QScrollArea(parent)
    , _cart(cart)
    , _keyboard(keyboard)
    , _factory(std::move(factory))
    , _newestFirst(newestFirst)
{
    setObjectName(QStringLiteral("posCartScroll"));
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    const bool horizontal = orientation == Qt::Horizontal;
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("posCartLines"));
    _lines = horizontal ? static_cast<QBoxLayout *>(new QHBoxLayout(lines))
                        : static_cast<QBoxLayout *>(new QVBoxLayout(lines));
    _lines->setContentsMargins(0, 0, horizontal ? 0 : 0, horizontal ? 0 : 6);
    _lines->setSpacing(spacing);
    // Keeps a few lines packed at the start; views are inserted before it, so it stays last.
    _lines->addStretch(1);
    setWidget(lines);
}

void CartLineList::syncOrder()
{
    QStringList order = _cart.lineIds();
    if (_newestFirst)
        std::reverse(order.begin(), order.end());
    // A change of quantity or price alone ends here and leaves the layout untouched.
    if (order == _order)
        return;
    for (auto it = _views.begin(); it != _views.end();) {
        if (!order.contains(it.key())) {
            delete it.value();
            it = _views.erase(it);
        } else {
            ++it;
        }
    }
    // Lines kept stay where they are unless their order changed; new ones go in at their place.
    QStringList kept = order;
    // Both lists are cut down to the surviving lines and compared. From A, B, C to A, C, D both
    // give A, C, so nothing moves and only D is inserted, at index 2.
    kept.removeIf([this](const QString &lineId) { return !_views.contains(lineId); });
    QStringList before = _order;
    before.removeIf([this](const QString &lineId) { return !_views.contains(lineId); });
    const bool reordered = kept != before;
    // Going upwards means the places before `i` are already right, so `i` is also the correct
    // layout index.
    for (int i = 0; i < order.size(); ++i) {
        CartLineView *view = _views.value(order[i]);
        const bool added = view == nullptr;
        if (added) {
            view = _factory(*_cart.itemFor(order[i]));
            _views.insert(order[i], view);
        } else if (reordered) {
            _lines->removeWidget(view);
        }
        if (reordered || added)
            _lines->insertWidget(i, view);
    }
    _order = order;
}

void CartLineList::refresh()
{
    syncOrder();
    const bool inCart = _keyboard && _keyboard->inCart();
    const std::optional<QString> selected = inCart ? _keyboard->lineId() : std::nullopt;
    for (const CartItem &item : _cart.items()) {
        const std::optional<QString> draft =
            _keyboard ? _keyboard->draftFor(item.lineId) : std::nullopt;
        // Relies on `syncOrder` having made a view for each item.
        _views.value(item.lineId)->present(item, draft, selected == item.lineId);
    }
    if (selected) {
        // The keyboard may still name a line that has left the cart.
        if (CartLineView *view = _views.value(*selected))
            ensureWidgetVisible(view, 0, 8);
    }
}

} // namespace corvanta
