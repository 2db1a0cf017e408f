/*
 * Builds the active cart as an invoice and the two places that host it: a card with the cart tabs
 * on top and a dialog over the window. A change of the cart or the till keyboard runs `refresh`,
 * which picks the empty state or the line list and brings the list and the foot in step. A resize
 * chooses the form of lines and foot from the width and may replace the whole list. The dialog
 * wraps the two pay callbacks so that it closes before they run, and its coroutine waits for the
 * sheet's result.
 */
#include "features/pos/widgets/cart_first_panel.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/discount_limit.h"
#include "features/pos/widgets/cart_discount_block.h"
#include "features/pos/widgets/cart_line_actions.h"
#include "features/pos/widgets/cart_line_list.h"
#include "features/pos/widgets/cart_line_row.h"
#include "features/pos/widgets/cart_money_summary.h"
#include "features/pos/widgets/cart_summary_scroll.h"
#include "features/pos/widgets/cart_tabs.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

CartFirstPanel::CartFirstPanel(AppContext &app, CartProvider &cart, PosKeyboard *keyboard,
                               CartPanel::Actions actions, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _cart(cart)
    , _keyboard(keyboard)
    , _actions(std::move(actions))
{
    setObjectName(QStringLiteral("posCartFirstPanel"));
    // Made from the member, since `actions` has been moved from by now. The row factory
    // dereferences this bundle, so it must exist before the first `refresh` makes a row.
    _lineActions = std::make_unique<CartLineActions>(cartLineActions(this, app, cart, _actions));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    _stack = new QStackedLayout;
    // The empty state is index 0 and the list index 1; `refresh` switches between them by these
    // numbers.
    _stack->addWidget(cartEmptyState(*app.translator, 96, 256));
    column->addLayout(_stack, 1);
    // Starts with narrow lines; `resizeEvent` swaps them once the real width is known.
    buildLines(false);

    _foot =
        new CartMoneySummary(cart, nullptr, *app.auth, *app.translator, *app.format, _actions.onPay,
                             _actions.onQuickCash, CartMoneySummary::Form::invoice);
    auto *limit = new DiscountLimit(app, this);
    // The limit is set once by hand, as the signal below only tells of later changes.
    _foot->discount().setLimit(limit->percent());
    connect(limit, &DiscountLimit::changed, this,
            [this](int percent) { _foot->discount().setLimit(percent); });
    auto *footBox = new QWidget;
    footBox->setObjectName(QStringLiteral("posInvoiceFoot"));
    footBox->setAttribute(Qt::WA_StyledBackground);
    auto *footColumn = new QVBoxLayout(footBox);
    footColumn->setContentsMargins(20, 8, 20, 16);
    _footScroll = new CartSummaryScroll(_foot, _foot->payRow());
    footColumn->addWidget(_footScroll);
    column->addWidget(footBox);
    connect(&_cart, &CartProvider::changed, this, &CartFirstPanel::refresh);
    if (_keyboard)
        connect(_keyboard, &PosKeyboard::changed, this, &CartFirstPanel::refresh);
    // Comes last because it uses the list and the foot, and because a new list has no rows until
    // it is refreshed.
    refresh();
}

// Defined here, where `CartLineActions` is a complete type; the header only declares it, and the
// `unique_ptr` needs the full type to delete it.
CartFirstPanel::~CartFirstPanel() = default;

// A row's form is fixed when it is made, so another form means a new list with new rows. The new
// list starts empty and the stack's current page may have moved, so the caller must run `refresh`
// afterwards.
void CartFirstPanel::buildLines(bool wide)
{
    if (_list) {
        // Taking the old list out first lets the new one land on index 1 again. The layout does
        // not delete what it gives up, hence the delete.
        _stack->removeWidget(_list);
        delete _list;
    }
    // The factory reads this flag each time it makes a row, so lines added later get the same form
    // as the first ones.
    _wideLines = wide;
    _list = new CartLineList(
        _cart, _keyboard,
        [this](const CartItem &item) {
            return new CartLineRow(item,
                                   _wideLines ? CartLineForm::invoiceWide : CartLineForm::invoice,
                                   *_lineActions, *_app.translator, *_app.format, _app.thumbnails);
        },
        Qt::Vertical, 8);
    _list->setContentsMargins(kLineSides, 16, kLineSides, 16);
    _stack->addWidget(_list);
}

void CartFirstPanel::refresh()
{
    const bool empty = _cart.isEmpty();
    _stack->setCurrentIndex(empty ? 0 : 1);
    // Runs for an empty cart too, so that the rows of the lines just removed go away.
    _list->refresh();
    _foot->payRow()->setEnabled(!empty);
    _foot->setClearShown(!empty);
}

void CartFirstPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A line takes its form from the width it gets: the panel's less the list's sides.
    const bool wideLines = width() - 2 * kLineSides >= kWideLinesFrom;
    // Rebuilds only when the width crosses the limit; other resizes keep the rows and the scroll
    // position.
    if (wideLines != _wideLines) {
        buildLines(wideLines);
        refresh();
    }
    _foot->setWide(width() >= kWideFootFrom);
    // The lines always keep room for one line; the foot, pay buttons included, scrolls before
    // that.
    _footScroll->setRoom(height() - kLinesKeep);
}

CartFirstCard::CartFirstCard(AppContext &app, CartProvider &cart, PosKeyboard &keyboard,
                             CartPanel::Actions actions, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("posCartFirstCard"));
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CartTabs(cart, *app.translator, *app.format, CartTabsVariant::header));
    // The panel has the only stretch, so it takes the height the tabs leave.
    column->addWidget(new CartFirstPanel(app, cart, &keyboard, std::move(actions)), 1);
}

// The panel inside keeps `app` and `cart` by reference while the dialog is open, so both must
// outlive it.
QCoro::Task<> showFullBillDialog(QWidget *context, AppContext &app, CartProvider &cart,
                                 CartPanel::Actions actions)
{
    QWidget *window = context->window();
    auto *sheet =
        new ModalSheet(context, {.dialogFrom = 0, .dialogMaxWidth = int(window->width() * 0.96)});
    sheet->setObjectName(QStringLiteral("posFullBill"));
    // Turns null when the sheet is deleted, so a late call of `close` does nothing.
    QPointer<ModalSheet> guard(sheet);
    // Closes at most once; a payment opens after it has gone.
    const auto close = [guard] {
        if (guard)
            guard->closeWith({});
    };
    const auto closeThen = [close](std::function<void()> next) {
        return [close, next] {
            close();
            if (next)
                next();
        };
    };
    auto *body = new QWidget;
    // In a window 1000 high the body gets 920 - 48 = 872.
    body->setFixedHeight(int(window->height() * 0.92) - 48);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("posFullBillHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 4, 12, 8);
    auto *title = new ElidedLabel(app.translator->tr(QStringLiteral("pos.yourOrder")).toUpper());
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    row->addWidget(title, 1);
    auto *closeButton = new QToolButton;
    closeButton->setObjectName(QStringLiteral("posFullBillClose"));
    closeButton->setFixedSize(36, 36);
    closeButton->setCursor(Qt::PointingHandCursor);
    closeButton->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::text)));
    closeButton->setToolTip(app.translator->tr(QStringLiteral("common.close")));
    closeButton->setAccessibleName(closeButton->toolTip());
    QObject::connect(closeButton, &QToolButton::clicked, sheet, close);
    row->addWidget(closeButton);
    column->addWidget(header);
    // Only the two pay callbacks are wrapped; the others stay as given and leave the dialog open.
    CartPanel::Actions inside = actions;
    inside.onPay = closeThen(actions.onPay);
    inside.onQuickCash = closeThen(actions.onQuickCash);
    // No till key reaches the lines under the dialog.
    column->addWidget(new CartFirstPanel(app, cart, nullptr, std::move(inside)), 1);
    sheet->setBody(body);
    // The close is queued because this signal can come from a click on a row inside the sheet,
    // whose handlers are still running. With `sheet` as the context, both the connection and a
    // queued close end with it.
    QObject::connect(&cart, &CartProvider::changed, sheet, [&cart, close, sheet] {
        if (cart.isEmpty())
            QMetaObject::invokeMethod(sheet, close, Qt::QueuedConnection);
    });
    // The dialog's views hold the till's cart: they go with the till.
    QObject::connect(context, &QObject::destroyed, sheet, [sheet] { delete sheet; });
    // Taken before the sheet opens, so the wait is in place before the user can close it.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    co_await std::move(closed);
}

} // namespace corvanta
