#pragma once

#include "features/pos/widgets/cart_panel.h"

#include <QPushButton>

#include <QCoroTask>

class QLabel;

namespace corvanta {

class CartProvider;
class PosKeyboard;
class Translator;
struct AppContext;
struct FormatContext;

// The phone till's way to its cart: a pill in the bottom end corner with the active cart's item
// count, shown while any open cart holds a line.
class FloatingCartButton : public QPushButton
{
    Q_OBJECT

public:
    static constexpr int kHeight = 64;
    static constexpr int kEndMargin = 20;
    static constexpr int kBottomMargin = 24;

    FloatingCartButton(CartProvider &cart, const Translator &translator,
                       const FormatContext &format, QWidget *parent);

    void place();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void refresh();

    CartProvider &_cart;
    const Translator &_translator;
    const FormatContext &_format;
    QLabel *_chip;
    QLabel *_count;
    QLabel *_text;
};

// The phone's cart sheet: the cart tabs and the compact cart panel. Paying closes it first; it
// closes itself once no open cart holds a line, and after a new cart is opened from its tabs.
QCoro::Task<> showCartSheet(QWidget *context, AppContext &app, CartProvider &cart,
                            PosKeyboard &keyboard, CartPanel::Actions actions);

} // namespace corvanta
