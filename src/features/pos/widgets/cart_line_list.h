#pragma once

#include "domain/cart_item.h"

#include <QFrame>
#include <QHash>
#include <QScrollArea>

#include <functional>
#include <optional>

class QBoxLayout;

namespace corvanta {

class CartProvider;
class PosKeyboard;

// One line of a cart view, redrawn only through `present` with its own line.
class CartLineView : public QFrame
{
    Q_OBJECT

public:
    using QFrame::QFrame;
    // The line as it now is, the keyboard's quantity draft for it and whether it is selected.
    virtual void present(const CartItem &item, const std::optional<QString> &draft,
                         bool selected) = 0;
};

// The lines of the active cart, one view per line keyed by its id: the list changes only when
// lines come, go or move, and a changed line redraws its own view alone.
class CartLineList : public QScrollArea
{
    Q_OBJECT

public:
    using Factory = std::function<CartLineView *(const CartItem &item)>;

    // `newestFirst` shows the lines in reverse cart order (the tape of the dock).
    CartLineList(CartProvider &cart, PosKeyboard *keyboard, Factory factory,
                 Qt::Orientation orientation, int spacing, bool newestFirst = false,
                 QWidget *parent = nullptr);

    // Brings the list in step with the cart; called by the host on every change of the cart.
    void refresh();
    CartLineView *viewFor(const QString &lineId) const { return _views.value(lineId); }

private:
    void syncOrder();

    CartProvider &_cart;
    PosKeyboard *_keyboard;
    const Factory _factory;
    const bool _newestFirst;
    QBoxLayout *_lines;
    QHash<QString, CartLineView *> _views;
    QStringList _order;
};

} // namespace corvanta
