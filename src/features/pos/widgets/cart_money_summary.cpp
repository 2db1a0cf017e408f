/*
 * Shows what the active cart costs and offers the ways to pay it. The constructor creates the
 * labels and buttons once, then one of two arrangements puts them into a layout, and the pay row
 * is left outside it for the host. From then on a change signal from the cart or the signed-in
 * user leads to refresh, which reads the totals, compares them with the values last shown and
 * rewrites the texts that differ. The tax figure has two places, a row of its own and a note under
 * the total, and the tax mode picks which is visible.
 */
#include "features/pos/widgets/cart_money_summary.h"

#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/cart_discount_block.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// A start label and an end figure on one row.
QWidget *moneyRow(QLabel *name, QLabel *figure)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(name);
    layout->addStretch(1);
    figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(figure);
    return row;
}

// An empty callback is allowed and makes the button do nothing. The callback is moved into the
// connection's lambda, which lives as long as the button, so the caller need not keep a copy.
QPushButton *payButton(const QString &name, const QString &text, int height,
                       std::function<void()> onTap)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedHeight(height);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    // With its own width ignored, a button is sized by the layout's stretch and not by the length
    // of its text. At 3 to 2 in a row with 500 pixels for both, they get 300 and 200.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QObject::connect(button, &QPushButton::clicked, button, [onTap = std::move(onTap)] {
        if (onTap)
            onTap();
    });
    return button;
}

} // namespace

CartMoneySummary::CartMoneySummary(CartProvider &cart, PosKeyboard *keyboard,
                                   const AuthProvider &auth, const Translator &translator,
                                   const FormatContext &format, std::function<void()> onPay,
                                   std::function<void()> onQuickCash, Form form, QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _auth(auth)
    , _translator(translator)
    , _format(format)
{
    setObjectName(QStringLiteral("posCartSummary"));
    setProperty("invoice", form == Form::invoice);

    _clear = new QPushButton(translator.tr(QStringLiteral("pos.clearCart")).toUpper());
    _clear->setObjectName(QStringLiteral("posClearCart"));
    _clear->setIcon(IconView::toIcon(AppIcons::deleteOutline, 14, QColor(AppColors::rose)));
    _clear->setFocusPolicy(Qt::NoFocus);
    _clear->setCursor(Qt::PointingHandCursor);
    // The cart id is read at the click, so the button closes whichever cart is active then, not
    // the one active when it was built.
    connect(_clear, &QPushButton::clicked, this, [this] { _cart.closeCart(_cart.activeCartId()); });
    _subtotal = new QLabel;
    _subtotal->setObjectName(QStringLiteral("posSubtotal"));
    QWidget *subtotalRow =
        moneyRow(new QLabel(translator.tr(QStringLiteral("pos.subtotal"))), _subtotal);
    _discount = new CartDiscountBlock(cart, keyboard, translator, format,
                                      form == Form::side ? CartDiscountBlock::Form::side
                                                         : CartDiscountBlock::Form::invoice);
    _taxName = new QLabel;
    _taxAmount = new QLabel;
    _taxAmount->setObjectName(QStringLiteral("posTaxAmount"));
    _taxRow = moneyRow(_taxName, _taxAmount);
    _taxRow->setObjectName(QStringLiteral("posTaxRow"));
    _total = new FittedLabel;
    _total->setObjectName(QStringLiteral("posCartTotal"));
    _total->setProperty("textStyle", QStringLiteral("titleLarge"));
    _taxIncluded = new QLabel;
    _taxIncluded->setObjectName(QStringLiteral("posTaxIncluded"));
    _taxIncluded->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _taxIncluded->setProperty("muted", true);
    if (form == Form::side)
        arrangeSide(subtotalRow);
    else
        arrangeInvoice(subtotalRow);

    // The pay row stands apart, so that its host can keep it in view under a scrolling summary.
    _payRow = new QWidget;
    // Without a parent here, the row belongs to the host that takes it through payRow; until then
    // nothing else would delete it.
    _payRow->setObjectName(QStringLiteral("posPayRow"));
    _payRow->setProperty("invoice", form == Form::invoice);
    auto *pay = new QHBoxLayout(_payRow);
    pay->setContentsMargins(0, 10, 0, 0);
    pay->setSpacing(10);
    const int payHeight = form == Form::side ? 56 : 64;
    QPushButton *quickCash =
        payButton(QStringLiteral("posQuickCash"), translator.tr(QStringLiteral("pos.quickCash")),
                  payHeight, std::move(onQuickCash));
    quickCash->setIcon(IconView::toIcon(AppIcons::payments, 18, QColor(AppColors::onPrimary)));
    // The side panel gives quick cash the larger share; the invoice's two buttons are equal.
    pay->addWidget(quickCash, form == Form::side ? 3 : 1);
    pay->addWidget(payButton(QStringLiteral("posPay"),
                             translator.tr(QStringLiteral("pos.continue")), payHeight,
                             std::move(onPay)),
                   form == Form::side ? 2 : 1);

    connect(&_cart, &CartProvider::changed, this, &CartMoneySummary::refresh);
    connect(&_auth, &AuthProvider::changed, this, &CartMoneySummary::refresh);
    // The first call writes the subtotal and the total even for an empty cart: the last shown
    // values start at -1, so 0 counts as a change.
    refresh();
}

// Leaves _invoiceBox null, which is how setWide and isWide know the side form.
void CartMoneySummary::arrangeSide(QWidget *subtotalRow)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(8);
    // The clear button keeps to the right edge in either writing direction.
    auto *clearRow = new QWidget;
    clearRow->setLayoutDirection(Qt::LeftToRight);
    auto *clearLayout = new QHBoxLayout(clearRow);
    clearLayout->setContentsMargins(0, 0, 0, 0);
    clearLayout->addStretch(1);
    clearLayout->addWidget(_clear);
    column->addWidget(clearRow);
    column->addWidget(subtotalRow);
    column->addWidget(_discount);
    column->addWidget(_taxRow);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("divider", true);
    column->addWidget(divider);
    auto *totalName = new QLabel(_translator.tr(QStringLiteral("pos.total")));
    totalName->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(moneyRow(totalName, _total));
    column->addWidget(_taxIncluded);
}

// Starts in the narrow direction; setWide later turns the same box, so no widget has to move to
// another layout.
void CartMoneySummary::arrangeInvoice(QWidget *subtotalRow)
{
    // The money block beside the clear button and the large total on a wide foot, above them on
    // a narrow one; the total keeps to the end side either way.
    _invoiceBox = new QBoxLayout(QBoxLayout::TopToBottom, this);
    _invoiceBox->setContentsMargins(0, 10, 0, 0);
    _invoiceBox->setSpacing(12);
    auto *money = new QWidget;
    money->setObjectName(QStringLiteral("posInvoiceMoney"));
    auto *moneyColumn = new QVBoxLayout(money);
    moneyColumn->setContentsMargins(0, 0, 0, 0);
    moneyColumn->setSpacing(8);
    // Height to spare goes above the rows: the money keeps to the foot's bottom, by the total.
    moneyColumn->addStretch(1);
    moneyColumn->addWidget(subtotalRow);
    moneyColumn->addWidget(_discount);
    moneyColumn->addWidget(_taxRow);
    // The stretch gives the money block the space left in the box's direction: width when wide,
    // height when narrow. The other part keeps to its own size.
    _invoiceBox->addWidget(money, 1);

    auto *totalBox = new QWidget;
    totalBox->setObjectName(QStringLiteral("posInvoiceTotal"));
    totalBox->setMaximumWidth(kInvoiceTotalMax);
    auto *totalColumn = new QVBoxLayout(totalBox);
    totalColumn->setContentsMargins(0, 0, 0, 0);
    totalColumn->setSpacing(0);
    auto *caption = new QLabel(_translator.tr(QStringLiteral("pos.total")).toUpper());
    caption->setObjectName(QStringLiteral("posInvoiceTotalCaption"));
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalColumn->addWidget(caption);
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _total->setTabularFigures(true);
    totalColumn->addWidget(_total);
    totalColumn->addWidget(_taxIncluded);

    auto *end = new QWidget;
    auto *endRow = new QHBoxLayout(end);
    endRow->setContentsMargins(0, 0, 0, 0);
    endRow->setSpacing(16);
    endRow->addWidget(_clear, 0, Qt::AlignBottom);
    endRow->addWidget(totalBox, 1, Qt::AlignBottom | Qt::AlignRight);
    _invoiceBox->addWidget(end, 0, Qt::AlignBottom);
}

void CartMoneySummary::setWide(bool wide)
{
    if (_invoiceBox)
        _invoiceBox->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

bool CartMoneySummary::isWide() const
{
    // Qt mirrors a left-to-right box itself in a right-to-left layout and keeps the stored
    // direction, so this test holds in both.
    return _invoiceBox && _invoiceBox->direction() == QBoxLayout::LeftToRight;
}

void CartMoneySummary::setClearShown(bool shown)
{
    _clear->setVisible(shown);
}

// Empty when there is no user or the user carries no organization tax.
QString CartMoneySummary::taxLabel() const
{
    const std::optional<UserInfo> &user = _auth.user();
    return user && user->organizationTax ? user->organizationTax->label : QString();
}

// Compares field by field with the last shown values. If a subtotal of 100, a total of 115 and a
// tax of 15 stay and just the mode goes from exclusive to inclusive, no text is set and the tax
// moves from its row to the note.
void CartMoneySummary::refresh()
{
    const SaleTaxResult totals = _cart.totals();
    const Shown now{totals.subtotal, totals.total, totals.taxTotal, _cart.taxMode(), taxLabel()};
    if (now == _shown)
        return;
    if (now.subtotal != _shown.subtotal)
        _subtotal->setText(formatTotal(now.subtotal, _format));
    if (now.total != _shown.total)
        _total->setText(formatTotal(now.total, _format));
    // Zero tax hides both places, as does a mode that is neither exclusive nor inclusive.
    const bool taxShown = now.tax > 0;
    _taxRow->setVisible(taxShown && now.mode == TaxMode::exclusive);
    _taxIncluded->setVisible(taxShown && now.mode == TaxMode::inclusive);
    // While the tax is 0 its texts are left as they are. _shown still takes the 0, so the next
    // positive tax differs from it and is written, along with a label that changed meanwhile.
    if (taxShown && (now.tax != _shown.tax || now.label != _shown.label)) {
        const QString amount = formatMoney(now.tax, _format);
        _taxName->setText(_translator.trParams(QStringLiteral("pos.tax"),
                                               {{QStringLiteral("label"), now.label}}));
        _taxAmount->setText(amount);
        // Both places are written whatever the mode, so that a later change of mode needs just the
        // visibility above.
        _taxIncluded->setText(_translator.trParams(
            QStringLiteral("pos.taxIncluded"),
            {{QStringLiteral("label"), now.label}, {QStringLiteral("amount"), amount}}));
    }
    // Stored last, since the comparisons above need the previous values.
    _shown = now;
}

} // namespace corvanta
