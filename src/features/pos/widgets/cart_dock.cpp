/*
 * Builds the till's bottom dock: the cart tabs above a row with a button column, the tape of
 * tickets, the total and two payment buttons, plus a popup menu with cart actions and the
 * discount. The widgets are made once in the constructor; afterwards `refresh` sets their
 * visibility, enabled state and texts from the cart whenever it signals a change. Buttons act on
 * the cart or call the actions handed in, and do not update the dock themselves. The full bill is
 * opened by a coroutine that nobody waits for.
 */
#include "features/pos/widgets/cart_dock.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/discount_limit.h"
#include "features/pos/utils/till_layout.h"
#include "features/pos/widgets/cart_discount_block.h"
#include "features/pos/widgets/cart_first_panel.h"
#include "features/pos/widgets/cart_line_actions.h"
#include "features/pos/widgets/cart_line_list.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_tabs.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// The button shows only an icon, so its label goes into the tooltip and into the accessible name
// for screen readers.
QToolButton *towerButton(const QString &name, char16_t glyph, const QString &label)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setFixedSize(40, 40);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIcon(IconView::toIcon(glyph, 20, QColor(AppColors::muted)));
    button->setToolTip(label);
    button->setAccessibleName(label);
    return button;
}

QPushButton *menuAction(const QString &name, char16_t glyph, QColor colour, const QString &label)
{
    auto *action = new QPushButton(label);
    action->setObjectName(name);
    action->setProperty("posMenuAction", true);
    action->setFlat(true);
    action->setFixedHeight(44);
    action->setCursor(Qt::PointingHandCursor);
    action->setIcon(IconView::toIcon(glyph, 18, colour));
    return action;
}

QFrame *rule()
{
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setProperty("divider", true);
    return line;
}

// The band over the tape's end edge that fades the dock's white into the tickets running under
// it. Taps go through it to the ticket beneath.
class TapeFade : public QWidget
{
public:
    static constexpr int kWidth = 40;

    explicit TapeFade(QWidget *tape)
        : QWidget(tape)
    {
        setObjectName(QStringLiteral("posTapeFade"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The band is in no layout, so it has to follow the tape's size and direction by watching
        // its events. The filter passes on the base class's answer, which lets the tape handle
        // them as usual.
        tape->installEventFilter(this);
        place();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)
            place();
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        // Runs from the inner side to the end edge, which is the left one in a right-to-left
        // layout. Both stops have the same colour, so only the opacity changes.
        QLinearGradient fade(rtl ? width() : 0, 0, rtl ? 0 : width(), 0);
        QColor clear(AppColors::surface);
        clear.setAlpha(0);
        fade.setColorAt(0, clear);
        fade.setColorAt(1, QColor(AppColors::surface));
        painter.fillRect(rect(), fade);
    }

private:
    void place()
    {
        const QWidget *tape = parentWidget();
        const bool rtl = tape->layoutDirection() == Qt::RightToLeft;
        // On a tape 600 wide the band starts at 560; right to left it starts at 0.
        setGeometry(rtl ? 0 : tape->width() - kWidth, 0, kWidth, tape->height());
        // Keeps the band above the tape's other children, such as the viewport, which would
        // otherwise be able to cover it.
        raise();
    }
};

} // namespace

CartDock::CartDock(AppContext &app, CartProvider &cart, PosKeyboard &keyboard,
                   CartPanel::Actions actions, QWidget *parent)
    : QFrame(parent)
    , _app(app)
    , _cart(cart)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("posCartDock"));
    setAttribute(Qt::WA_StyledBackground);
    // Made before the tape, whose row factory dereferences it.
    _lineActions = std::make_unique<CartLineActions>(cartLineActions(this, app, cart, _actions));
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _tabs = new CartTabs(cart, translator, *app.format, CartTabsVariant::header);
    column->addWidget(_tabs);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(16, 8, 16, 8);
    row->setSpacing(12);
    column->addLayout(row, 1);
    _tower = buildTower();
    row->addWidget(_tower);

    _tapeEmpty = new QWidget;
    _tapeEmpty->setObjectName(QStringLiteral("posTapeEmpty"));
    auto *empty = new QHBoxLayout(_tapeEmpty);
    empty->setContentsMargins(0, 0, 0, 0);
    empty->addWidget(new IconView(AppIcons::shoppingBasket, 20, QColor(AppColors::muted)));
    auto *emptyText = new ElidedLabel(translator.tr(QStringLiteral("pos.emptyCartDesc")));
    emptyText->setProperty("muted", true);
    empty->addWidget(emptyText, 1);
    // This note and the tape below both take the row's stretch. `refresh` shows one of them at a
    // time, so they occupy the same space in turn.
    row->addWidget(_tapeEmpty, 1);
    _tape = new CartLineList(
        cart, &keyboard,
        [this](const CartItem &item) {
            return new CartLineRow(item, CartLineForm::ticket, *_lineActions, *_app.translator,
                                   *_app.format, _app.thumbnails);
        },
        Qt::Horizontal, 8, true);
    _tape->setObjectName(QStringLiteral("posTape"));
    _tape->setFixedHeight(CartLineRow::kTicketHeight + 2);
    // The tape owns the band as its parent, so no pointer is kept here.
    new TapeFade(_tape);
    row->addWidget(_tape, 1, Qt::AlignVCenter);

    row->addWidget(buildTotal());
    _quickCash = new QPushButton(translator.tr(QStringLiteral("pos.quickCash")));
    _quickCash->setObjectName(QStringLiteral("posQuickCash"));
    _quickCash->setIcon(IconView::toIcon(AppIcons::payments, 20, QColor(AppColors::onPrimary)));
    _quickCash->setMinimumWidth(192);
    _quickCash->setFixedHeight(64);
    _quickCash->setCursor(Qt::PointingHandCursor);
    // Without a focus policy a click leaves the keyboard focus where it was, and the space bar
    // cannot press the button.
    _quickCash->setFocusPolicy(Qt::NoFocus);
    connect(_quickCash, &QPushButton::clicked, this, [this] {
        // The actions may be left empty, and calling an empty std::function would throw.
        if (_actions.onQuickCash)
            _actions.onQuickCash();
    });
    row->addWidget(_quickCash);
    _pay = new QPushButton(translator.tr(QStringLiteral("pos.continue")));
    _pay->setObjectName(QStringLiteral("posPay"));
    _pay->setMinimumWidth(144);
    _pay->setFixedHeight(64);
    _pay->setCursor(Qt::PointingHandCursor);
    _pay->setFocusPolicy(Qt::NoFocus);
    connect(_pay, &QPushButton::clicked, this, [this] {
        if (_actions.onPay)
            _actions.onPay();
    });
    row->addWidget(_pay);

    // Has to come before `refresh`, which writes to the menu's subtotal and buttons. The cast
    // holds because `buildMenu` creates a QFrame and returns it as a plain QWidget.
    _menu = static_cast<QFrame *>(buildMenu());
    connect(&_cart, &CartProvider::changed, this, &CartDock::refresh);
    // The ticket the till keyboard works on, and its typed quantity, show at once.
    connect(&keyboard, &PosKeyboard::changed, _tape, &CartLineList::refresh);
    refresh();
}

CartDock::~CartDock()
{
    // As a child the menu would be deleted by the base class anyway, but only after the dock's own
    // members are gone. Deleting it here takes the discount block inside it down while they still
    // exist. A deleted child leaves its parent's list, so it is not deleted twice.
    delete _menu;
}

QWidget *CartDock::buildTower()
{
    const Translator &translator = *_app.translator;
    auto *tower = new QFrame;
    tower->setObjectName(QStringLiteral("posDockTower"));
    auto *column = new QVBoxLayout(tower);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    QToolButton *actions = towerButton(QStringLiteral("posDockQuickActions"), AppIcons::apps,
                                       translator.tr(QStringLiteral("pos.quickActions")));
    connect(actions, &QToolButton::clicked, this, &CartDock::toggleMenu);
    column->addWidget(actions);
    // Groups the divider with the button under it, so that `refresh` hides both in one step when
    // the cart is empty.
    _viewOrderPart = new QWidget;
    auto *viewColumn = new QVBoxLayout(_viewOrderPart);
    viewColumn->setContentsMargins(0, 0, 0, 0);
    viewColumn->setSpacing(4);
    viewColumn->addWidget(rule());
    QToolButton *view = towerButton(QStringLiteral("posDockViewOrder"), AppIcons::receiptLong,
                                    translator.tr(QStringLiteral("pos.viewOrder")));
    connect(view, &QToolButton::clicked, this, &CartDock::openFullBill);
    viewColumn->addWidget(view);
    column->addWidget(_viewOrderPart);
    return tower;
}

QWidget *CartDock::buildTotal()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("posDockTotal"));
    // Caps the width so that a long total cannot take ever more room from the tape.
    box->setMaximumWidth(220);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addStretch(1);
    _count = new QLabel;
    _count->setObjectName(QStringLiteral("posDockCount"));
    // Rich text lets `refresh` colour the discount within the line; in return, whatever goes into
    // this label has to be HTML-escaped.
    _count->setTextFormat(Qt::RichText);
    _count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    column->addWidget(_count);
    _total = new FittedLabel;
    _total->setObjectName(QStringLiteral("posCartTotal"));
    _total->setProperty("textStyle", QStringLiteral("headlineSmall"));
    _total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _total->setTabularFigures(true);
    column->addWidget(_total);
    column->addStretch(1);
    return box;
}

QWidget *CartDock::buildMenu()
{
    const Translator &translator = *_app.translator;
    // A popup is a window of its own that closes on a click outside it; the parent is there for
    // ownership.
    auto *menu = new QFrame(this, Qt::Popup);
    menu->setObjectName(QStringLiteral("posDockMenu"));
    menu->setAttribute(Qt::WA_StyledBackground);
    menu->setFixedWidth(288);
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    _menuNewCart =
        menuAction(QStringLiteral("posMenuNewCart"), AppIcons::add, QColor(AppColors::primary),
                   translator.tr(QStringLiteral("pos.newCart")));
    connect(_menuNewCart, &QPushButton::clicked, this, [this] {
        _cart.newCart();
        _menu->hide();
    });
    column->addWidget(_menuNewCart);
    column->addWidget(rule());
    auto *subtotalRow = new QHBoxLayout;
    subtotalRow->setContentsMargins(8, 0, 8, 0);
    subtotalRow->addWidget(new QLabel(translator.tr(QStringLiteral("pos.subtotal"))));
    subtotalRow->addStretch(1);
    _menuSubtotal = new QLabel;
    _menuSubtotal->setObjectName(QStringLiteral("posMenuSubtotal"));
    subtotalRow->addWidget(_menuSubtotal);
    column->addLayout(subtotalRow);
    auto *discountLabel = new QLabel(translator.tr(QStringLiteral("pos.discount")));
    discountLabel->setObjectName(QStringLiteral("posMenuDiscountLabel"));
    discountLabel->setContentsMargins(8, 4, 8, 0);
    column->addWidget(discountLabel);
    // Passing no keyboard keeps this block from taking over the till keyboard's discount hooks.
    _discount = new CartDiscountBlock(_cart, nullptr, translator, *_app.format,
                                      CartDiscountBlock::Form::menu);
    _discount->setContentsMargins(8, 0, 8, 0);
    auto *limit = new DiscountLimit(_app, this);
    // The connection below brings later changes only, so the present percentage is passed on by
    // hand.
    _discount->setLimit(limit->percent());
    connect(limit, &DiscountLimit::changed, _discount, &CartDiscountBlock::setLimit);
    column->addWidget(_discount);
    column->addWidget(rule());
    _menuClear =
        menuAction(QStringLiteral("posMenuClearCart"), AppIcons::deleteOutline,
                   QColor(AppColors::muted), translator.tr(QStringLiteral("pos.clearCart")));
    _menuClear->setProperty("destructive", true);
    connect(_menuClear, &QPushButton::clicked, this, [this] {
        // The id is asked for at the moment of the click, because the active cart may have changed
        // since the menu was built.
        _cart.closeCart(_cart.activeCartId());
        _menu->hide();
    });
    column->addWidget(_menuClear);
    menu->hide();
    return menu;
}

void CartDock::toggleMenu()
{
    if (_menu->isVisible()) {
        _menu->hide();
        return;
    }
    // A window does not take its layout direction from its parent widget, so the dock's is copied
    // at each opening.
    _menu->setLayoutDirection(layoutDirection());
    // Has to precede the move, which needs the final width and height of a menu that has not been
    // shown yet.
    _menu->adjustSize();
    // The menu opens upwards from the button column: its bottom start corner 8 above the
    // column's top start corner.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The corner is the tower's top left, or its top right in a right-to-left layout, where the
    // menu's right edge is aligned with it. With the corner at y 700 and a menu 300 high, the
    // menu's top lands at 392.
    const QPoint corner = _tower->mapToGlobal(QPoint(rtl ? _tower->width() : 0, 0));
    _menu->move(rtl ? corner.x() - _menu->width() : corner.x(), corner.y() - 8 - _menu->height());
    _menu->show();
}

// Gives the click signal a plain void slot. The returned task is dropped, and the coroutine
// carries on by itself until the dialog is done.
void CartDock::openFullBill()
{
    runFullBill();
}

QCoro::Task<> CartDock::runFullBill()
{
    QWidget *context = this;
    AppContext &app = _app;
    CartProvider &cart = _cart;
    // A copy in the coroutine's own frame, because a reference to `_actions` would dangle if the
    // dock were destroyed while the dialog is open. The application context and the cart are held
    // by reference and have to outlive the dialog.
    const CartPanel::Actions actions = _actions;
    try {
        co_await showFullBillDialog(context, app, cart, actions);
    } catch (...) {
        // Nobody awaits this task, so an exception that left it would go unnoticed; it is reported
        // here instead.
        ErrorReporter::report(std::current_exception(), QStringLiteral("CartDock.fullBill"));
    }
}

// Reads everything anew from the cart, so it does not matter which change caused the call or how
// many were made before it. The one thing remembered between calls is the id of the last line.
void CartDock::refresh()
{
    const bool empty = _cart.isEmpty();
    const bool several = _cart.cartCount() > 1;
    // One filled cart gives a height of 120; opening a second one shows the tabs and gives 184.
    setFixedHeight(bottomDockHeight(empty, several));
    _tabs->setVisible(several);
    _tapeEmpty->setVisible(empty);
    _tape->setVisible(!empty);
    _tape->refresh();
    _viewOrderPart->setVisible(!empty);
    _quickCash->setEnabled(!empty);
    _pay->setEnabled(!empty);
    _menuClear->setEnabled(!empty);
    const bool atLimit = _cart.cartCount() >= CartProvider::kMaxCarts;
    _menuNewCart->setEnabled(!atLimit);
    // Explains the disabled button at the limit; below it, the empty string removes the tooltip
    // again.
    _menuNewCart->setToolTip(
        atLimit ? _app.translator->trParams(
                      QStringLiteral("pos.cartLimit"),
                      {{QStringLiteral("count"), QString::number(CartProvider::kMaxCarts)}})
                : QString());
    _menuSubtotal->setText(formatTotal(_cart.subtotal(), *_app.format));

    // Escaping comes last because upper-casing would damage the entities, turning "&quot;" into
    // "&QUOT;". The discount's span is added after that, since its markup must not be escaped, and
    // only the amount within it is.
    QString count =
        _app.translator
            ->trParams(QStringLiteral("pos.itemsCount"),
                       {{QStringLiteral("count"), formatNumber(_cart.itemCount(), *_app.format)}})
            .toUpper()
            .toHtmlEscaped();
    if (_cart.discount() > 0)
        count += QStringLiteral("&nbsp;&nbsp;<span style='color:%1'>\u2212%2</span>")
                     .arg(QColor(AppColors::rose).name(),
                          formatMoney(_cart.discount(), *_app.format).toHtmlEscaped());
    _count->setText(count);
    _total->setText(formatTotal(_cart.total(), *_app.format));

    // A new newest line brings the start of the tape, where it stands, into view.
    const QStringList ids = _cart.lineIds();
    // `last()` must not be called on an empty list, so an empty cart is stood for by nullopt.
    const std::optional<QString> last = ids.isEmpty() ? std::nullopt : std::optional(ids.last());
    // Comparing ids leaves the scroll position alone when only a quantity or the discount changes.
    // Removing the last line also changes the id and scrolls back to the start.
    if (last != _lastLineId) {
        _lastLineId = last;
        // Queued so that the scrolling happens once control is back in the event loop, after the
        // current update has finished. With the tape as the context object, the call is dropped if
        // the tape is destroyed before then.
        QMetaObject::invokeMethod(
            _tape, [tape = _tape] { tape->horizontalScrollBar()->setValue(0); },
            Qt::QueuedConnection);
    }
}

} // namespace corvanta
