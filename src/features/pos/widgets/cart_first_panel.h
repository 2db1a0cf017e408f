#pragma once

#include "features/pos/widgets/cart_panel.h"

#include <QFrame>

#include <memory>

class QStackedLayout;

namespace corvanta {

class CartLineList;
class CartMoneySummary;
class CartProvider;
class CartSummaryScroll;
class PosKeyboard;
struct AppContext;
struct CartLineActions;

// The active cart as an invoice: large lines (with a unit-price column once a line has a width
// of 600) above a foot with the money, the clear button, the large total and the pay
// buttons, in one row from a width of 680 on. The foot stays with an empty cart, without its
// clear button and with its pay buttons dimmed.
class CartFirstPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideLinesFrom = 600;
    static constexpr int kWideFootFrom = 680;
    static constexpr int kLineSides = 20;
    static constexpr int kLinesKeep = 88;

    // `keyboard`: the till keyboard whose chosen line and typed quantity the lines show; none
    // where no key reaches the lines.
    CartFirstPanel(AppContext &app, CartProvider &cart, PosKeyboard *keyboard,
                   CartPanel::Actions actions, QWidget *parent = nullptr);
    ~CartFirstPanel() override;

    CartMoneySummary &foot() const { return *_foot; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void buildLines(bool wide);

    AppContext &_app;
    CartProvider &_cart;
    PosKeyboard *_keyboard;
    const CartPanel::Actions _actions;
    std::unique_ptr<CartLineActions> _lineActions;
    QStackedLayout *_stack;
    CartLineList *_list = nullptr;
    bool _wideLines = false;
    CartSummaryScroll *_footScroll;
    CartMoneySummary *_foot;
};

// The large white card of the "cart" layout: the cart tabs above the cart-first panel.
class CartFirstCard : public QFrame
{
    Q_OBJECT

public:
    CartFirstCard(AppContext &app, CartProvider &cart, PosKeyboard &keyboard,
                  CartPanel::Actions actions, QWidget *parent = nullptr);
};

// The whole order over nearly the whole window, in a cart-first panel on the till's cart. Paying
// closes it first; it closes itself once the active cart is empty.
QCoro::Task<> showFullBillDialog(QWidget *context, AppContext &app, CartProvider &cart,
                                 CartPanel::Actions actions);

} // namespace corvanta
