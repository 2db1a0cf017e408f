#pragma once

#include "core/utils/sale_tax.h"

#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace corvanta {

class AuthProvider;
class CartDiscountBlock;
class CartProvider;
class PosKeyboard;
class Translator;
struct FormatContext;

// The money of the active cart under its lines: clear, subtotal, discount, tax by the cart's tax
// mode (an added line for exclusive tax, a note under the total for included tax), total, and the
// two pay buttons. Each figure is rewritten only when its own value changes.
class CartMoneySummary : public QWidget
{
    Q_OBJECT

public:
    CartMoneySummary(CartProvider &cart, PosKeyboard *keyboard, const AuthProvider &auth,
                     const Translator &translator, const FormatContext &format,
                     std::function<void()> onPay, std::function<void()> onQuickCash,
                     QWidget *parent = nullptr);

    CartDiscountBlock &discount() const { return *_discount; }
    // Quick cash and continue, for the host to place; not in the summary's own layout.
    QWidget *payRow() const { return _payRow; }

private:
    struct Shown
    {
        double subtotal = -1;
        double total = -1;
        double tax = -1;
        TaxMode mode = TaxMode::none;
        QString label;
        bool operator==(const Shown &) const = default;
    };
    void refresh();
    QString taxLabel() const;

    CartProvider &_cart;
    const AuthProvider &_auth;
    const Translator &_translator;
    const FormatContext &_format;
    Shown _shown;
    QLabel *_subtotal;
    CartDiscountBlock *_discount;
    QWidget *_taxRow;
    QLabel *_taxName;
    QLabel *_taxAmount;
    QLabel *_total;
    QLabel *_taxIncluded;
    QWidget *_payRow;
};

} // namespace corvanta
