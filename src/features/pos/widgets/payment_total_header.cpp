/*
 * Shows the cart's total under a caption and rewrites it on each changed signal from the cart. The
 * breakdown label is created only when asked for, and refresh() takes its presence as the switch
 * for the subtotal and discount line. The cart, translator and format are kept by reference, so
 * they must outlive the widget.
 */
#include "features/pos/widgets/payment_total_header.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/payment_controls.h"

#include <QLabel>
#include <QVBoxLayout>

namespace corvanta {

PaymentTotalHeader::PaymentTotalHeader(const CartProvider &cart, const Translator &translator,
                                       const FormatContext &format, bool withBreakdown,
                                       QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _translator(translator)
    , _format(format)
    , _total(new QLabel(this))
{
    setObjectName(QStringLiteral("paymentTotalHeader"));
    auto *caption = fieldLabel(translator.tr(QStringLiteral("pos.total")).toUpper(), this);
    caption->setAlignment(Qt::AlignCenter);
    _total->setObjectName(QStringLiteral("paymentTotal"));
    _total->setAlignment(Qt::AlignCenter);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(caption);
    column->addWidget(_total);
    if (withBreakdown) {
        _breakdown = new QLabel(this);
        _breakdown->setObjectName(QStringLiteral("paymentBreakdown"));
        _breakdown->setAlignment(Qt::AlignCenter);
        column->addWidget(_breakdown);
    }
    connect(&cart, &CartProvider::changed, this, &PaymentTotalHeader::refresh);
    refresh();
}

void PaymentTotalHeader::refresh()
{
    _total->setText(formatTotal(_cart.total(), _format));
    if (!_breakdown)
        return;
    const double discount = _cart.totals().discount;
    const bool discounted = discount > 0;
    // Hiding the label, rather than emptying it, lets the layout give up its line when a discount
    // is removed. With a subtotal of 100 and a discount of 10, the line holds both captions with
    // 100 and 10 as formatted amounts, separated by a dot.
    _breakdown->setVisible(discounted);
    if (discounted)
        _breakdown->setText(_translator.tr(QStringLiteral("pos.subtotal")) + QStringLiteral(": ") +
                            formatTotal(_cart.subtotal(), _format) + QStringLiteral(" · ") +
                            _translator.tr(QStringLiteral("pos.discount")) + QStringLiteral(": ") +
                            formatMoney(discount, _format));
}

} // namespace corvanta
