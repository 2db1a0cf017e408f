#pragma once

#include "features/pos/utils/cart_entry.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace corvanta {

class CartProvider;
class PosKeyboard;
class Translator;
struct FormatContext;

// The cart discount editor of the cart panel: an amount or a percentage of the subtotal, the
// user's limit and whether the discount goes past it. The field always tells what the cart
// carries: it follows a discount set elsewhere (another cart, a restored draft, clearing), and a
// percentage follows the subtotal as lines change. The till keyboard reaches it through its
// discount hooks.
class CartDiscountBlock : public QWidget
{
    Q_OBJECT

public:
    CartDiscountBlock(CartProvider &cart, PosKeyboard *keyboard, const Translator &translator,
                      const FormatContext &format, QWidget *parent = nullptr);
    ~CartDiscountBlock() override;

    void setLimit(int percent);
    int limit() const { return _limit; }
    DiscountMode mode() const { return _mode; }
    void toggleMode();
    void focusField();

private:
    struct FocusHook;
    struct ToggleHook;
    void showMode(DiscountMode mode);
    void apply(const QString &text);
    void followCart();
    void showTruth();
    void refreshNotice();

    CartProvider &_cart;
    QPointer<PosKeyboard> _keyboard;
    const Translator &_translator;
    const FormatContext &_format;
    DiscountMode _mode = DiscountMode::flat;
    int _limit = 100;
    QString _cartId;
    double _applied = 0;
    double _subtotal = 0;
    bool _applying = false;
    QToolButton *_toggle;
    QLineEdit *_field;
    QLabel *_computed;
    QLabel *_notice;
};

} // namespace corvanta
