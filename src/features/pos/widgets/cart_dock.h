#pragma once

#include "features/pos/widgets/cart_panel.h"

#include <QFrame>

#include <memory>

class QLabel;
class QPushButton;
class QToolButton;

namespace corvanta {

class CartLineList;
class CartDiscountBlock;
class CartProvider;
class FittedLabel;
class PosKeyboard;
struct AppContext;
struct CartLineActions;

// The till's cart as a low dock under the products (the "big" layout): the quick-actions menu and
// the full bill, the lines as a tape of tickets with the newest first, the item count, discount
// and total, and the two pay buttons; the cart tabs above while several carts are open.
class CartDock : public QFrame
{
    Q_OBJECT

public:
    CartDock(AppContext &app, CartProvider &cart, PosKeyboard &keyboard, CartPanel::Actions actions,
             QWidget *parent = nullptr);
    ~CartDock() override;

    QWidget *menu() const { return _menu; }
    void toggleMenu();
    void openFullBill();

private:
    QWidget *buildTower();
    QWidget *buildTotal();
    QWidget *buildMenu();
    QCoro::Task<> runFullBill();
    void refresh();

    AppContext &_app;
    CartProvider &_cart;
    const CartPanel::Actions _actions;
    std::unique_ptr<CartLineActions> _lineActions;
    QWidget *_tabs;
    QWidget *_tapeEmpty;
    CartLineList *_tape;
    QWidget *_viewOrderPart;
    QLabel *_count;
    FittedLabel *_total;
    QPushButton *_quickCash;
    QPushButton *_pay;
    QWidget *_tower;
    QFrame *_menu;
    QPushButton *_menuNewCart;
    QPushButton *_menuClear;
    QLabel *_menuSubtotal;
    CartDiscountBlock *_discount;
    std::optional<QString> _lastLineId;
};

} // namespace corvanta
