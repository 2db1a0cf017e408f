/*
 * Shows the active cart as rows of a scan session and keeps them in step with it. The constructor
 * builds the footer first, because the session takes it and follow() writes to its labels. Row
 * buttons change the cart and not the rows; whenever the cart signals a change, follow() sets the
 * total, the order button and a fresh list of rows.
 */
#include "features/pos/widgets/pos_scan_page.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/units.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/scanner/scan_session_page.h"
#include "features/pos/providers/cart_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace corvanta {

PosScanPage::PosScanPage(AppContext &app, CartProvider &cart, Actions actions, bool paused,
                         QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _cart(cart)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("posScanPage"));
    auto *fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    QWidget *footer = buildFooter();
    // The actions parameter was moved from in the initializer list, so the callbacks must come
    // from _actions. They are copied out of it, because the footer's order button still reads
    // _actions later.
    _session =
        new ScanSessionPage(app,
                            {.title = app.translator->tr(QStringLiteral("scan.sessionTitle")),
                             .onDetect = _actions.onDetect,
                             .onClose = _actions.onClose,
                             .paused = paused},
                            items(), footer);
    fill->addWidget(_session);
    connect(&_cart, &CartProvider::changed, this, &PosScanPage::follow);
    // The signal reports later changes only, so the lines already in the cart need this first
    // call.
    follow();
}

void PosScanPage::setPaused(bool paused)
{
    _session->setPaused(paused);
}

QString PosScanPage::quantityText(const CartItem &line, const QString &unitName)
{
    // The shortest form drops needless decimals, so 2.0 reads "2" and 0.25 stays "0.25". The 'f'
    // format rules out an exponent, and the decimal mark is a dot in every language.
    const QString number = QString::number(line.quantity, 'f', QLocale::FloatingPointShortest);
    return line.isLooseGood ? number + u' ' + unitName : number;
}

QList<ScanSessionItem> PosScanPage::items() const
{
    const Translator &translator = *_app.translator;
    const FormatContext &format = *_app.format;
    QList<ScanSessionItem> rows;
    const QList<CartItem> &lines = _cart.items();
    // Read from the back, lines A, B, C become rows C, B, A.
    for (auto line = lines.crbegin(); line != lines.crend(); ++line) {
        // The callbacks outlive this loop, so they capture copies of the id and numbers, not the
        // line, which may be gone from the cart by the time a button is pressed.
        const QString id = line->lineId;
        const double quantity = line->quantity;
        const double step = line->isLooseGood ? stepFor(line->unit) : 1;
        CartProvider *cart = &_cart;
        rows.append(
            {.id = id,
             .title = line->productName,
             .subtitle = formatMoney(line->unitPrice, format),
             .amountText = formatMoney(line->unitPrice * quantity, format),
             .quantity = quantity,
             .quantityText =
                 quantityText(*line, translator.tr(QStringLiteral("unit.") + line->unit)),
             .onIncrease = [cart, id, quantity,
                            step] { cart->updateQuantity(id, quantity + step); },
             .onDecrease = [cart, id, quantity,
                            step] { cart->updateQuantity(id, quantity - step); },
             .onSetQuantity = [cart, id](double typed) { cart->updateQuantity(id, typed); }});
    }
    return rows;
}

QWidget *PosScanPage::buildFooter()
{
    const Translator &translator = *_app.translator;
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *totals = new QVBoxLayout;
    totals->setSpacing(0);
    auto *caption = new QLabel(translator.tr(QStringLiteral("pos.total")).toUpper());
    caption->setObjectName(QStringLiteral("posScanTotalCaption"));
    caption->setTextFormat(Qt::PlainText);
    totals->addWidget(caption);
    _total = new ElidedLabel;
    _total->setObjectName(QStringLiteral("posScanTotal"));
    totals->addWidget(_total);
    row->addLayout(totals, 1);

    row->addWidget(scanDoneButton(translator, QStringLiteral("posScanDone"), _actions.onClose));

    _viewOrder = new QPushButton(translator.tr(QStringLiteral("pos.viewOrder")));
    _viewOrder->setObjectName(QStringLiteral("posScanViewOrder"));
    _viewOrder->setIcon(IconView::toIcon(AppIcons::shoppingCart, 18, QColor(AppColors::onPrimary)));
    _viewOrder->setFixedHeight(48);
    connect(_viewOrder, &QPushButton::clicked, this, [this] {
        // The local copy keeps the callback alive while it runs, even if closing the scanner
        // destroys this page and _actions with it.
        const auto onViewOrder = _actions.onViewOrder;
        if (onViewOrder)
            onViewOrder();
    });
    row->addWidget(_viewOrder);
    return footer;
}

void PosScanPage::follow()
{
    _total->setText(formatTotal(_cart.total(), *_app.format));
    _viewOrder->setEnabled(!_cart.isEmpty());
    _session->setItems(items());
}

} // namespace corvanta
