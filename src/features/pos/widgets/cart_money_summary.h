#pragma once

#include "core/shop/sale_tax.h"

#include <QWidget>

#include <functional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace corvanta {

class AuthProvider;
class CartDiscountBlock;
class CartProvider;
class FittedLabel;
class PosKeyboard;
class Translator;
struct FormatContext;

// The money of the active cart under its lines: clear, subtotal, discount, tax by the cart's tax
// mode (an added line for exclusive tax, a note under the total for included tax), total, and the
// two pay buttons. Each figure is rewritten only when its own value changes. The side panel
// stacks it all in one column; the invoice foot sets the money block beside (wide) or above
// (narrow) the clear button and a large total, with two equal pay buttons under it.
class CartMoneySummary : public QWidget
{
    Q_OBJECT

public:
    enum class Form { side, invoice };
    static constexpr int kInvoiceTotalMax = 260;

    CartMoneySummary(CartProvider &cart, PosKeyboard *keyboard, const AuthProvider &auth,
                     const Translator &translator, const FormatContext &format,
                     std::function<void()> onPay, std::function<void()> onQuickCash,
                     Form form = Form::side, QWidget *parent = nullptr);

    CartDiscountBlock &discount() const { return *_discount; }
    // The invoice foot's form; the side panel has one form only.
    void setWide(bool wide);
    bool isWide() const;
    void setClearShown(bool shown);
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
    void arrangeSide(QWidget *subtotalRow);
    void arrangeInvoice(QWidget *subtotalRow);
    void refresh();
    QString taxLabel() const;

    CartProvider &_cart;
    const AuthProvider &_auth;
    const Translator &_translator;
    const FormatContext &_format;
    Shown _shown;
    QBoxLayout *_invoiceBox = nullptr;
    QPushButton *_clear;
    QLabel *_subtotal;
    CartDiscountBlock *_discount;
    QWidget *_taxRow;
    QLabel *_taxName;
    QLabel *_taxAmount;
    FittedLabel *_total;
    QLabel *_taxIncluded;
    QWidget *_payRow;
};

} // namespace corvanta
