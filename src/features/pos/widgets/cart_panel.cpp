#include "features/pos/widgets/cart_panel.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/providers/auth_provider.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/utils/money_format.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/icon_view.h"
#include "features/pos/data/pos_api_service.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/utils/cart_entry.h"
#include "features/pos/widgets/cart_discount_block.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_money_summary.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace corvanta {

namespace {

QWidget *emptyState(const Translator &translator)
{
    auto *empty = new QWidget;
    empty->setObjectName(QStringLiteral("posCartEmpty"));
    auto *column = new QVBoxLayout(empty);
    column->addStretch(1);
    auto *tile = new IconView(AppIcons::shoppingCart, 36, QColor(AppColors::muted));
    tile->setObjectName(QStringLiteral("posCartEmptyTile"));
    tile->setFixedSize(80, 80);
    column->addWidget(tile, 0, Qt::AlignHCenter);
    auto *title = new QLabel(translator.tr(QStringLiteral("pos.emptyCart")));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    column->addWidget(title);
    auto *description = new QLabel(translator.tr(QStringLiteral("pos.emptyCartDesc")));
    description->setProperty("muted", true);
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    description->setMaximumWidth(200);
    column->addWidget(description, 0, Qt::AlignHCenter);
    column->addStretch(1);
    return empty;
}

} // namespace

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
    setAttribute(Qt::WA_StyledBackground);
    _lineActions = std::make_unique<CartLineActions>(CartLineActions{
        .setQuantity = [this](const QString &lineId,
                              double quantity) { setLineQuantity(lineId, quantity); },
        .stepDown = [this](const QString &lineId,
                           double quantity) { _cart.updateQuantity(lineId, quantity); },
        .remove = [this](const QString &lineId) { _cart.removeItem(lineId); },
        .editLoose =
            [this](const CartItem &line) {
                if (_actions.onEditLoose)
                    _actions.onEditLoose(line);
            },
        .fixStock = _actions.onFixStock,
    });

    _stack = new QStackedLayout(this);
    buildViews();
    connect(&_cart, &CartProvider::changed, this, &CartPanel::refresh);
    connect(&_keyboard, &PosKeyboard::changed, this, &CartPanel::refresh);
    _discountLimit = roleDiscountLimit(app.auth->user());
    _summary->discount().setLimit(_discountLimit);
    loadDiscountLimit();
    refresh();
}

void CartPanel::buildViews()
{
    _stack->addWidget(emptyState(*_app.translator));
    auto *filled = new QWidget;
    auto *column = new QVBoxLayout(filled);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("posCartScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setFocusPolicy(Qt::NoFocus);
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("posCartLines"));
    _lines = new QVBoxLayout(lines);
    _lines->setContentsMargins(0, 0, 0, 6);
    _lines->setSpacing(6);
    _lines->addStretch(1);
    _scroll->setWidget(lines);
    column->addWidget(_scroll, 1);
    _summary = new CartMoneySummary(_cart, &_keyboard, *_app.auth, *_app.translator, *_app.format,
                                    _actions.onPay, _actions.onQuickCash);
    _summaryScroll = new QScrollArea;
    _summaryScroll->setObjectName(QStringLiteral("posCartSummaryScroll"));
    _summaryScroll->setWidgetResizable(true);
    _summaryScroll->setFrameShape(QFrame::NoFrame);
    _summaryScroll->setFocusPolicy(Qt::NoFocus);
    _summaryScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _summaryScroll->setWidget(_summary);
    column->addWidget(_summaryScroll);
    column->addWidget(_summary->payRow());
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
    while (QWidget *page = _stack->widget(0)) {
        _stack->removeWidget(page);
        delete page;
    }
    _rows.clear();
    _order.clear();
    buildViews();
    _summary->discount().setLimit(_discountLimit);
    refresh();
    resizeEvent(nullptr);
}

CartPanel::~CartPanel() = default;

QCoro::Task<> CartPanel::loadDiscountLimit()
{
    QPointer self(this);
    const PosApiService api(*_app.api, *_app.clock);
    std::optional<int> loaded;
    try {
        const JsonObject answer = co_await api.getDiscountLimit();
        loaded = readDiscountLimit(answer);
    } catch (...) {
        // Without an answer the limit of the user's role stands; the till works on.
    }
    if (!self || !loaded)
        co_return;
    _discountLimit = *loaded;
    _summary->discount().setLimit(_discountLimit);
}

void CartPanel::setLineQuantity(const QString &lineId, double quantity)
{
    if (quantity > CartProvider::kMaxQuantity) {
        const QString max = formatNumber(CartProvider::kMaxQuantity, *_app.format);
        const QString message = _app.translator->trParams(QStringLiteral("pos.maxLineQuantity"),
                                                          {{QStringLiteral("max"), max}});
        AppToast::error(this, message, QStringLiteral("line-cap"));
        return;
    }
    _cart.updateQuantity(lineId, quantity);
}

void CartPanel::syncOrder()
{
    const QStringList order = _cart.lineIds();
    if (order == _order)
        return;
    for (auto it = _rows.begin(); it != _rows.end();) {
        if (!order.contains(it.key())) {
            delete it.value();
            it = _rows.erase(it);
        } else {
            ++it;
        }
    }
    // Lines kept stay where they are unless their order changed; new ones go in at their place.
    QStringList kept = order;
    kept.removeIf([this](const QString &lineId) { return !_rows.contains(lineId); });
    QStringList before = _order;
    before.removeIf([this](const QString &lineId) { return !_rows.contains(lineId); });
    const bool reordered = kept != before;
    const QList<CartItem> &items = _cart.items();
    for (int i = 0; i < items.size(); ++i) {
        CartLineRow *row = _rows.value(items[i].lineId);
        const bool added = row == nullptr;
        if (added) {
            row = new CartLineRow(items[i], _wide, *_lineActions, *_app.translator, *_app.format);
            _rows.insert(items[i].lineId, row);
        } else if (reordered) {
            _lines->removeWidget(row);
        }
        if (reordered || added)
            _lines->insertWidget(i, row);
    }
    _order = order;
}

void CartPanel::refresh()
{
    const bool empty = _cart.isEmpty();
    _stack->setCurrentIndex(empty ? 0 : 1);
    syncOrder();
    const std::optional<QString> &selected =
        _keyboard.inCart() ? _keyboard.lineId() : std::optional<QString>();
    for (const CartItem &item : _cart.items())
        _rows.value(item.lineId)
            ->present(item, _keyboard.draftFor(item.lineId), selected == item.lineId);
    if (selected) {
        if (CartLineRow *row = _rows.value(*selected))
            _scroll->ensureWidgetVisible(row, 0, 8);
    }
}

void CartPanel::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    if (!_summaryScroll)
        return;
    // The summary scrolls before the list goes below what keeps a line in view; the pay row
    // always shows.
    const int room = std::max(0, height() - kListKeeps - _summary->payRow()->sizeHint().height());
    _summaryScroll->setMaximumHeight(room);
    _summaryScroll->setMinimumHeight(std::min(_summary->sizeHint().height(), room));
}

} // namespace corvanta
