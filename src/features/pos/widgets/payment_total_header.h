#pragma once

#include <QWidget>

class QLabel;

namespace corvanta {

class CartProvider;
class Translator;
struct FormatContext;

// The cart's total at the top of the method and details steps, following the cart while the
// dialog is open; with the breakdown, also the subtotal and discount when there is a discount.
class PaymentTotalHeader : public QWidget
{
    Q_OBJECT
public:
    PaymentTotalHeader(const CartProvider &cart, const Translator &translator,
                       const FormatContext &format, bool withBreakdown, QWidget *parent = nullptr);

private:
    void refresh();

    const CartProvider &_cart;
    const Translator &_translator;
    const FormatContext &_format;
    QLabel *_total;
    QLabel *_breakdown = nullptr;
};

} // namespace corvanta
