#include "features/pos/widgets/cart_money_summary.h"

#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/utils/money_format.h"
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

QPushButton *payButton(const QString &name, const QString &text, std::function<void()> onTap)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setFixedHeight(56);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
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
                                   std::function<void()> onQuickCash, QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _auth(auth)
    , _translator(translator)
    , _format(format)
{
    setObjectName(QStringLiteral("posCartSummary"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 10, 0, 0);
    column->setSpacing(8);

    auto *clear = new QPushButton(translator.tr(QStringLiteral("pos.clearCart")).toUpper());
    clear->setObjectName(QStringLiteral("posClearCart"));
    clear->setIcon(IconView::toIcon(AppIcons::deleteOutline, 14, QColor(AppColors::rose)));
    clear->setFocusPolicy(Qt::NoFocus);
    clear->setCursor(Qt::PointingHandCursor);
    connect(clear, &QPushButton::clicked, this, [this] { _cart.closeCart(_cart.activeCartId()); });
    // The clear button keeps to the right edge in either writing direction.
    auto *clearRow = new QWidget;
    clearRow->setLayoutDirection(Qt::LeftToRight);
    auto *clearLayout = new QHBoxLayout(clearRow);
    clearLayout->setContentsMargins(0, 0, 0, 0);
    clearLayout->addStretch(1);
    clearLayout->addWidget(clear);
    column->addWidget(clearRow);

    _subtotal = new QLabel;
    _subtotal->setObjectName(QStringLiteral("posSubtotal"));
    column->addWidget(
        moneyRow(new QLabel(translator.tr(QStringLiteral("pos.subtotal"))), _subtotal));
    _discount = new CartDiscountBlock(cart, keyboard, translator, format);
    column->addWidget(_discount);
    _taxName = new QLabel;
    _taxAmount = new QLabel;
    _taxAmount->setObjectName(QStringLiteral("posTaxAmount"));
    _taxRow = moneyRow(_taxName, _taxAmount);
    _taxRow->setObjectName(QStringLiteral("posTaxRow"));
    column->addWidget(_taxRow);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("divider", true);
    column->addWidget(divider);
    _total = new QLabel;
    _total->setObjectName(QStringLiteral("posCartTotal"));
    _total->setProperty("textStyle", QStringLiteral("titleLarge"));
    auto *totalName = new QLabel(translator.tr(QStringLiteral("pos.total")));
    totalName->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(moneyRow(totalName, _total));
    _taxIncluded = new QLabel;
    _taxIncluded->setObjectName(QStringLiteral("posTaxIncluded"));
    _taxIncluded->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _taxIncluded->setProperty("muted", true);
    column->addWidget(_taxIncluded);

    // The pay row stands apart, so that its host can keep it in view under a scrolling summary.
    _payRow = new QWidget;
    _payRow->setObjectName(QStringLiteral("posPayRow"));
    auto *pay = new QHBoxLayout(_payRow);
    pay->setContentsMargins(0, 10, 0, 0);
    pay->setSpacing(10);
    QPushButton *quickCash =
        payButton(QStringLiteral("posQuickCash"), translator.tr(QStringLiteral("pos.quickCash")),
                  std::move(onQuickCash));
    quickCash->setIcon(IconView::toIcon(AppIcons::payments, 18, QColor(AppColors::onPrimary)));
    pay->addWidget(quickCash, 3);
    pay->addWidget(payButton(QStringLiteral("posPay"),
                             translator.tr(QStringLiteral("pos.continue")), std::move(onPay)),
                   2);

    connect(&_cart, &CartProvider::changed, this, &CartMoneySummary::refresh);
    connect(&_auth, &AuthProvider::changed, this, &CartMoneySummary::refresh);
    refresh();
}

QString CartMoneySummary::taxLabel() const
{
    const std::optional<UserInfo> &user = _auth.user();
    return user && user->organizationTax ? user->organizationTax->label : QString();
}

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
    const bool taxShown = now.tax > 0;
    _taxRow->setVisible(taxShown && now.mode == TaxMode::exclusive);
    _taxIncluded->setVisible(taxShown && now.mode == TaxMode::inclusive);
    if (taxShown && (now.tax != _shown.tax || now.label != _shown.label)) {
        const QString amount = formatMoney(now.tax, _format);
        _taxName->setText(_translator.trParams(QStringLiteral("pos.tax"),
                                               {{QStringLiteral("label"), now.label}}));
        _taxAmount->setText(amount);
        _taxIncluded->setText(_translator.trParams(
            QStringLiteral("pos.taxIncluded"),
            {{QStringLiteral("label"), now.label}, {QStringLiteral("amount"), amount}}));
    }
    _shown = now;
}

} // namespace corvanta
