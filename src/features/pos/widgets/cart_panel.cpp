/*
 * Switches the till's cart between an empty state and a page with the lines above the money
 * summary, both held in one stack. A change of the cart or of the keyboard leads to refresh, which
 * picks the page and refreshes the list; the summary follows the cart through its own connection.
 * The pages are built by buildViews, at construction and again after a language change, while the
 * line actions and the discount limit live in the panel and carry over to the new pages.
 */
#include "features/pos/widgets/cart_panel.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/discount_limit.h"
#include "features/pos/utils/cart_entry.h"
#include "features/pos/widgets/cart_discount_block.h"
#include "features/pos/widgets/cart_line_actions.h"
#include "features/pos/widgets/cart_line_list.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_money_summary.h"
#include "features/pos/widgets/cart_summary_scroll.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvanta {

QWidget *cartEmptyState(const Translator &translator, int tileSize, int textWidth)
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("posCartEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto *tile = new IconView(AppIcons::shoppingCart, 36, QColor(AppColors::muted));
    tile->setObjectName(QStringLiteral("posCartEmptyTile"));
    tile->setFixedSize(tileSize, tileSize);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    auto *title = new ElidedLabel(translator.tr(QStringLiteral("pos.emptyCart")), 3);
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    auto *description = new ElidedLabel(translator.tr(QStringLiteral("pos.emptyCartDesc")), 3);
    description->setProperty("muted", true);
    description->setAlignment(Qt::AlignCenter);
    description->setFixedWidth(textWidth);
    // Centred by stretches: an aligned item is sized to one line.
    auto *centred = new QHBoxLayout;
    centred->addStretch(1);
    centred->addWidget(description);
    centred->addStretch(1);
    column->addLayout(centred);
    column->addStretch(1);
    return empty;
}

CartPanel::CartPanel(AppContext &app, CartProvider &cart, PosKeyboard &keyboard, Actions actions,
                     const QString &density, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _cart(cart)
    , _keyboard(keyboard)
    , _actions(std::move(actions))
    , _wide(density == QLatin1String("wide"))
{
    setObjectName(QStringLiteral("posCartPanel"));
    setProperty("posCart", true);
    // A subclass of QWidget needs this to have its style sheet background painted.
    setAttribute(Qt::WA_StyledBackground);
    // Made before buildViews, because the rows keep a reference to this object; it has to stay the
    // same one while rows are in use.
    _lineActions = std::make_unique<CartLineActions>(cartLineActions(this, app, cart, _actions));

    _stack = new QStackedLayout(this);
    buildViews();
    connect(&_cart, &CartProvider::changed, this, &CartPanel::refresh);
    connect(&_keyboard, &PosKeyboard::changed, this, &CartPanel::refresh);
    auto *limit = new DiscountLimit(app, this);
    // Kept in the panel as well, so that a summary built later can be given the limit.
    _discountLimit = limit->percent();
    _summary->discount().setLimit(_discountLimit);
    // The lambda reads _summary when called, so it reaches the summary of the latest build.
    connect(limit, &DiscountLimit::changed, this, [this](int percent) {
        _discountLimit = percent;
        _summary->discount().setLimit(percent);
    });
    refresh();
}

void CartPanel::buildViews()
{
    // The order of the two addWidget calls on the stack fixes the page numbers: 0 is the empty
    // state and 1 the lines, as refresh expects. The stack must be empty when this runs.
    _stack->addWidget(cartEmptyState(*_app.translator, 80, 200));
    auto *filled = new QWidget;
    auto *column = new QVBoxLayout(filled);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    _list = new CartLineList(
        _cart, &_keyboard,
        [this](const CartItem &item) {
            return new CartLineRow(item, _wide ? CartLineForm::wide : CartLineForm::compact,
                                   *_lineActions, *_app.translator, *_app.format, _app.thumbnails);
        },
        Qt::Vertical, 6);
    column->addWidget(_list, 1);
    // The callbacks are copied, not moved, as the next build needs them again.
    _summary = new CartMoneySummary(_cart, &_keyboard, *_app.auth, *_app.translator, *_app.format,
                                    _actions.onPay, _actions.onQuickCash);
    _summaryScroll = new CartSummaryScroll(_summary, _summary->payRow());
    column->addWidget(_summaryScroll);
    _stack->addWidget(filled);
}

void CartPanel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // Every text of the cart is written once when built: a new language builds the views anew.
    // The stack lays out what is left as pages go; nothing may reach the old summary by then.
    _summary = nullptr;
    _summaryScroll = nullptr;
    // Removing page 0 moves the next one into its place, so the loop ends when the stack is empty.
    // removeWidget does not delete the page, hence the delete.
    while (QWidget *page = _stack->widget(0)) {
        _stack->removeWidget(page);
        delete page;
    }
    buildViews();
    _summary->discount().setLimit(_discountLimit);
    refresh();
    // The panel's own size has not changed, so no resize event is due; the null event asks just
    // for the new summary's room to be set.
    resizeEvent(nullptr);
}

// Defined here because the header only declares CartLineActions, and unique_ptr needs the full
// type to delete it.
CartPanel::~CartPanel() = default;

void CartPanel::setLineQuantity(const QString &lineId, double quantity)
{
    setCartLineQuantity(this, _app, _cart, lineId, quantity);
}

void CartPanel::refresh()
{
    _stack->setCurrentIndex(_cart.isEmpty() ? 0 : 1);
    _list->refresh();
}

void CartPanel::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (!_summaryScroll)
        return;
    // The summary, pay row included, scrolls before the list goes below what keeps a line in view.
    _summaryScroll->setRoom(height() - kListKeeps);
}

} // namespace corvanta
