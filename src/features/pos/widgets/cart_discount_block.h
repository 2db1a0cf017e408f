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

// The cart discount editor: an amount or a percentage of the subtotal, the user's limit and
// whether the discount goes past it. A percentage becomes an amount when it is given: the cart
// keeps that amount as lines change. The field never states a discount the cart does not carry:
// one set elsewhere (another cart, another editor, the cart cutting it to a smaller subtotal) is
// shown as its amount, and no discount empties a number. The side panel's block names the mode in
// its label and shows the computed amount of a percentage; the till keyboard reaches it through
// its discount hooks. The invoice's row is labelled "discount" with its note beside the field; the
// dock menu's has no label and its note under the field.
class CartDiscountBlock : public QWidget
{
    Q_OBJECT

public:
    enum class Form { side, invoice, menu };
    static constexpr int kSideFieldWidth = 96;
    static constexpr int kInvoiceFieldWidth = 112;
    static constexpr int kInvoiceLabelWidth = 80;

    CartDiscountBlock(CartProvider &cart, PosKeyboard *keyboard, const Translator &translator,
                      const FormatContext &format, Form form = Form::side,
                      QWidget *parent = nullptr);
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
    const Form _form;
    QPointer<PosKeyboard> _keyboard;
    const Translator &_translator;
    const FormatContext &_format;
    DiscountMode _mode = DiscountMode::flat;
    int _limit = 100;
    QString _cartId;
    double _applied = 0;
    bool _applying = false;
    QLabel *_label = nullptr;
    QToolButton *_toggle;
    QLineEdit *_field;
    QLabel *_computed;
    QLabel *_notice;
};

} // namespace corvanta
