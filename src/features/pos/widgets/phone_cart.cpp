/*
 * Floats a button with the item count over its parent and shows the cart itself in a sheet. The
 * button follows the cart's changed signal and the parent's resizes, and hides while the counter
 * is empty. showCartSheet() stacks a header, the cart tabs and a CartPanel in a ModalSheet, then
 * suspends until the sheet has closed. The header's close button, the tabs' callback, the two
 * payment actions and a cart that becomes empty all end in closeWith().
 */
#include "features/pos/widgets/phone_cart.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/modal_sheet.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/cart_tabs.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <climits>

namespace corvanta {

// The parent must not be null: the button filters its events and uses its size as the area to be
// placed in.
FloatingCartButton::FloatingCartButton(CartProvider &cart, const Translator &translator,
                                       const FormatContext &format, QWidget *parent)
    : QPushButton(parent)
    , _cart(cart)
    , _translator(translator)
    , _format(format)
{
    setObjectName(QStringLiteral("posFloatingCart"));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 0, 16, 0);
    row->setSpacing(10);
    _chip = new QLabel;
    _chip->setObjectName(QStringLiteral("posFloatingCartChip"));
    _chip->setTextFormat(Qt::PlainText);
    row->addWidget(_chip);
    auto *icon = new IconView(AppIcons::shoppingCart, 22, QColor(AppColors::onPrimary));
    row->addWidget(icon);
    _count = new QLabel;
    _count->setObjectName(QStringLiteral("posFloatingCartCount"));
    _count->setAlignment(Qt::AlignCenter);
    _count->setMinimumWidth(22);
    _count->setFixedHeight(22);
    row->addWidget(_count);
    _text = new QLabel;
    _text->setObjectName(QStringLiteral("posFloatingCartText"));
    row->addWidget(_text);
    row->addWidget(new IconView(layoutDirection() == Qt::RightToLeft ? AppIcons::chevronLeft
                                                                     : AppIcons::chevronRight,
                                20, QColor(AppColors::onPrimary)));
    // The labels and icons were created without a parent; adding them to the button's row made
    // them its children, so this search has to come after the row is complete. With mouse events
    // passing through them, a click anywhere reaches the button.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    parent->installEventFilter(this);
    connect(&_cart, &CartProvider::changed, this, &FloatingCartButton::refresh);
    refresh();
}

bool FloatingCartButton::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is only observed here: the event still goes on to the parent.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QPushButton::eventFilter(watched, event);
}

void FloatingCartButton::refresh()
{
    if (_cart.isCounterEmpty()) {
        hide();
        return;
    }
    const QList<CartSummary> summaries = _cart.cartSummaries();
    // The chip tells carts apart, so it is hidden while there is just one.
    _chip->setVisible(summaries.size() > 1);
    for (const CartSummary &summary : summaries) {
        // The active cart's label wins, and without one its number is used: number 3 gives "#3".
        if (summary.isActive)
            _chip->setText(summary.label ? *summary.label : u'#' + QString::number(summary.number));
    }
    _count->setText(formatJsNumber(_cart.itemCount()));
    _text->setText(_translator.tr(QStringLiteral("pos.viewOrder")).toUpper());
    // Pinning the label to its full text width keeps the layout from squeezing it, and place()
    // then measures the row with the whole text.
    _text->setMinimumWidth(_text->sizeHint().width());
    setAccessibleName(_text->text());
    // The order matters: place() does nothing while the button is hidden, so show() comes first.
    // raise() keeps the button above siblings that were added after it.
    show();
    raise();
    place();
}

void FloatingCartButton::place()
{
    QWidget *host = parentWidget();
    // isHidden() reports an explicit hide only, so the button is also placed while its parent is
    // not yet on screen, when isVisible() would still be false.
    if (!host || isHidden())
        return;
    // A button sizes itself by its own text; this one is as wide as its row.
    resize(layout()->sizeHint().width(), kHeight);
    // The button sits at the trailing edge. In a host 400 wide, a button 180 wide gets x = 220 -
    // kEndMargin from left to right, and x = kEndMargin from right to left.
    const int x =
        layoutDirection() == Qt::RightToLeft ? kEndMargin : host->width() - kEndMargin - width();
    move(x, host->height() - kBottomMargin - height());
}

namespace {

QWidget *sheetHeader(const Translator &translator, ModalSheet *sheet)
{
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(16, 0, 16, 4);
    row->setSpacing(10);
    auto *icon = new IconView(AppIcons::shoppingCart, 20, QColor(AppColors::primary));
    icon->setBadge({QColor(AppColors::primaryContainer), 36, 10});
    row->addWidget(icon);
    auto *title = new QLabel(translator.tr(QStringLiteral("pos.yourOrder")).toUpper());
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    row->addWidget(title, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("posCartSheetClose"));
    close->setFixedSize(36, 36);
    close->setCursor(Qt::PointingHandCursor);
    close->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::text)));
    close->setAccessibleName(translator.tr(QStringLiteral("common.close")));
    QObject::connect(close, &QToolButton::clicked, sheet, [sheet] { sheet->closeWith({}); });
    row->addWidget(close);
    return header;
}

} // namespace

// The translator and the format are dereferenced without a fallback, so the app context must carry
// both.
QCoro::Task<> showCartSheet(QWidget *context, AppContext &app, CartProvider &cart,
                            PosKeyboard &keyboard, CartPanel::Actions actions)
{
    auto *sheet = new ModalSheet(context, {.dialogFrom = INT_MAX, .sheetMaxHeight = 0.9});
    sheet->setObjectName(QStringLiteral("posCartSheet"));
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(sheetHeader(*app.translator, sheet));
    // The close callback is copied into handlers that may run after the sheet is gone; the guarded
    // pointer is null by then and the call does nothing.
    QPointer<ModalSheet> guard(sheet);
    const auto close = [guard] {
        if (guard)
            guard->closeWith({});
    };
    column->addWidget(
        new CartTabs(cart, *app.translator, *app.format, CartTabsVariant::sheet, close));
    // The payment opens once the sheet has gone.
    const auto closeThen = [close](std::function<void()> next) {
        // Both functions are copied into the wrapper, which outlives the current scope. An action
        // that was left empty still closes the sheet and then does nothing more.
        return [close, next] {
            close();
            if (next)
                next();
        };
    };
    // Only the two payment actions are wrapped on this copy; the others reach the panel unchanged.
    CartPanel::Actions inside = actions;
    inside.onPay = closeThen(actions.onPay);
    inside.onQuickCash = closeThen(actions.onQuickCash);
    auto *panel = new CartPanel(app, cart, keyboard, std::move(inside));
    column->addWidget(panel, 1);
    // Nearly the sheet's whole height, with room for its grab handle.
    body->setMinimumHeight(int(context->window()->height() * 0.9) - 80);
    sheet->setBody(body);
    QObject::connect(&cart, &CartProvider::changed, sheet, [&cart, close, sheet] {
        if (!cart.isCounterEmpty())
            return;
        // The close is queued so that it runs after the cart has finished notifying its other
        // listeners, not in the middle of its signal. Calls queued twice do no harm to a sheet
        // already deleted, as the guard is checked on each.
        QMetaObject::invokeMethod(sheet, close, Qt::QueuedConnection);
    });
    // The sheet's views hold the till's cart: they go with the till.
    QObject::connect(context, &QObject::destroyed, sheet, [sheet] { delete sheet; });
    // The result is requested before the sheet opens, so the task to wait on already exists when
    // the sheet can first be closed.
    QCoro::Task<QVariant> closed = sheet->result();
    sheet->open();
    co_await std::move(closed);
}

} // namespace corvanta
