/*
 * Shows the open carts as a row of tabs built from the provider's summaries, and turns clicks into
 * calls on that provider. Control runs in a circle: a click changes the provider, its changed
 * signal runs rebuild, and rebuild either refreshes the totals in place or replaces the strip.
 * _shown and _totals describe the strip on screen and have to change together with it, because the
 * quick path pairs summaries and total labels by index. The new-cart button sits beside the strip
 * and is kept across rebuilds. Closing a cart that holds items waits for a dialog, so that path is
 * a coroutine.
 */
#include "features/pos/widgets/cart_tabs.h"

#include "core/i18n/translator.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/confirmation_dialog.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/utils/cart_entry.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// A label that is set wins, even an empty one; without a label, cart number 3 reads #3.
QString tabTitle(const CartSummary &summary)
{
    return summary.label ? *summary.label : u'#' + QString::number(summary.number);
}

// A tab that carries its close mark over its end edge, 4 in.
class CartTabButton : public QPushButton
{
public:
    using QPushButton::QPushButton;
    // Set by tab() on the active cart's tab and null otherwise. The mark is a child of the button
    // and is deleted with it.
    QToolButton *closeMark = nullptr;

protected:
    // The mark is not in the button's layout, so it has to be placed by hand whenever the tab
    // changes size.
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        if (!closeMark)
            return;
        // Centred in height: a tab 40 high with a mark of 24 puts it at 8.
        const int y = (height() - closeMark->height()) / 2;
        // For a tab 120 wide and a mark of 24, x is 92 left to right and 4 right to left.
        const int x = layoutDirection() == Qt::RightToLeft ? 4 : width() - 4 - closeMark->width();
        closeMark->move(x, y);
    }
};

// The same tabs: the same carts in the same order, names, places, active cart and whether each
// shows a total; only the figures may differ.
bool sameTabs(const QList<CartSummary> &now, const QList<CartSummary> &before)
{
    // The sizes are compared first because the loop reads both lists at the same index.
    if (now.size() != before.size())
        return false;
    for (qsizetype i = 0; i < now.size(); ++i) {
        const CartSummary &a = now.at(i);
        const CartSummary &b = before.at(i);
        // For items it matters only whether there are some: going from 2 to 3 keeps the tabs,
        // while going from 0 to 1 needs a total label that is not there yet, and so new tabs.
        if (a.id != b.id || a.label != b.label || a.number != b.number ||
            a.isActive != b.isActive || (a.itemCount > 0) != (b.itemCount > 0))
            return false;
    }
    return true;
}

} // namespace

// The provider, translator and format are held by reference and must outlive this widget.
CartTabs::CartTabs(CartProvider &cart, const Translator &translator, const FormatContext &format,
                   CartTabsVariant variant, std::function<void()> afterNewCart, QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _translator(translator)
    , _format(format)
    , _variant(variant)
    , _afterNewCart(std::move(afterNewCart))
{
    setObjectName(QStringLiteral("posCartTabs"));
    // Without this attribute a QWidget subclass does not paint a background set by a style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setProperty("variant", variant == CartTabsVariant::header ? QStringLiteral("header")
                                                              : QStringLiteral("sheet"));
    _row = new QHBoxLayout(this);
    _row->setContentsMargins(12, 8, 12, 8);
    _row->setSpacing(8);
    if (variant == CartTabsVariant::header)
        setFixedHeight(kHeaderHeight);
    // Made once without a parent; the first rebuild puts it in the row, which gives it one.
    _newCart = new QToolButton;
    _newCart->setObjectName(QStringLiteral("posNewCart"));
    _newCart->setProperty("posNewCart", true);
    _newCart->setFixedHeight(kTabHeight);
    _newCart->setCursor(Qt::PointingHandCursor);
    _newCart->setFocusPolicy(Qt::TabFocus);
    _newCart->setIcon(IconView::toIcon(AppIcons::add, 20, QColor(AppColors::primary)));
    _newCart->setAccessibleName(translator.tr(QStringLiteral("pos.newCart")));
    connect(_newCart, &QToolButton::clicked, this, &CartTabs::newCart);
    connect(&_cart, &CartProvider::changed, this, &CartTabs::rebuild);
    // The first build is called directly, so the tabs are there before the provider reports any
    // change.
    rebuild();
}

// Brings the row in line with the provider, at construction and after each change it reports.
void CartTabs::rebuild()
{
    const QList<CartSummary> summaries = _cart.cartSummaries();
    // _area is null on the first run, which forces a full build whatever the lists hold.
    if (_area && sameTabs(summaries, _shown)) {
        // Only figures changed: the tabs stay, so the column around them is not laid out anew.
        for (qsizetype i = 0; i < _totals.size(); ++i) {
            // The entry is null for a tab without items. When no tabs are shown the list is empty
            // and the loop does nothing.
            if (_totals.at(i))
                _totals.at(i)->setText(formatTotal(summaries.at(i).total, _format));
        }
        _shown = summaries;
        return;
    }
    _shown = summaries;
    // Cleared before the strip goes, since these labels are deleted along with it.
    _totals.clear();
    // Deleting the widget also takes it out of _row. The branches below give _area a new widget in
    // every case.
    delete _area;
    const qsizetype n = summaries.size();
    if (n >= 2) {
        _area = new QWidget;
        _area->setObjectName(QStringLiteral("posTabStrip"));
        _area->setAttribute(Qt::WA_StyledBackground);
        _area->setAccessibleName(_translator.tr(QStringLiteral("pos.heldCarts")));
        _area->setFixedHeight(kTabHeight);
        // The tabs are added with equal stretch, so they share the strip's width evenly.
        auto *strip = new QHBoxLayout(_area);
        strip->setContentsMargins(4, 4, 4, 4);
        strip->setSpacing(4);
        for (const CartSummary &summary : summaries)
            strip->addWidget(tab(summary), 1);
    } else if (_variant == CartTabsVariant::header) {
        _area = heading();
    } else {
        _area = new QWidget;
        _area->setFixedHeight(kTabHeight);
    }
    // Index 0 keeps the strip ahead of the new-cart button, which stays in the row from one
    // rebuild to the next.
    _row->insertWidget(0, _area, 1);

    // Beside tabs the button shrinks to its icon; its wording then remains as tooltip and
    // accessible name.
    const bool compact = n >= 2;
    const bool enabled = n < CartProvider::kMaxCarts;
    _newCart->setToolButtonStyle(compact ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    _newCart->setText(compact ? QString() : _translator.tr(QStringLiteral("pos.newCart")));
    // Equal minimum and maximum fix the width at 48, a square; 0 and QWIDGETSIZE_MAX lift that
    // limit again when one cart is left.
    _newCart->setMinimumWidth(compact ? kTabHeight : 0);
    _newCart->setMaximumWidth(compact ? kTabHeight : QWIDGETSIZE_MAX);
    _newCart->setEnabled(enabled);
    _newCart->setToolTip(enabled
                             ? _translator.tr(QStringLiteral("pos.newCart"))
                             : _translator.trParams(QStringLiteral("pos.cartLimit"),
                                                    {{QStringLiteral("count"),
                                                      QString::number(CartProvider::kMaxCarts)}}));
    // True on the first run only, as the button is not taken out of the row afterwards.
    if (_row->indexOf(_newCart) < 0)
        _row->addWidget(_newCart);
}

QWidget *CartTabs::heading() const
{
    auto *heading = new QWidget;
    heading->setObjectName(QStringLiteral("posCartHeading"));
    auto *row = new QHBoxLayout(heading);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(8);
    auto *icon = new IconView(AppIcons::shoppingCart, 20, QColor(AppColors::primary));
    row->addWidget(icon);
    auto *text = new ElidedLabel(_translator.tr(QStringLiteral("pos.checkoutCart")).toUpper());
    text->setProperty("textStyle", QStringLiteral("labelLarge"));
    row->addWidget(text, 1);
    return heading;
}

// Builds one tab and appends its total, or null, to _totals. It must therefore run once for each
// summary, in tab order.
QWidget *CartTabs::tab(const CartSummary &summary)
{
    auto *button = new CartTabButton;
    button->setObjectName(QStringLiteral("posCartTab"));
    button->setProperty("posCartTab", true);
    button->setProperty("active", summary.isActive);
    button->setCheckable(true);
    button->setChecked(summary.isActive);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    button->setMinimumWidth(0);
    button->setAccessibleName(tabTitle(summary));
    auto *column = new QVBoxLayout(button);
    // The active tab keeps room at its end for its close mark.
    column->setContentsMargins(8, 2, summary.isActive ? 28 : 8, 2);
    column->setSpacing(0);
    auto *title = new ElidedLabel(tabTitle(summary));
    title->setObjectName(QStringLiteral("posCartTabTitle"));
    // A cart's label is shown literally, even if it looks like markup.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    // Presses and hovering over the text count as the button's own.
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(title);
    ElidedLabel *total = nullptr;
    if (summary.itemCount > 0) {
        total = new ElidedLabel(formatTotal(summary.total, _format));
        total->setObjectName(QStringLiteral("posCartTabTotal"));
        total->setAlignment(Qt::AlignCenter);
        total->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(total);
    }
    _totals.append(total);
    // A copy for the click handler, because the summary belongs to a list local to rebuild.
    const QString id = summary.id;
    connect(button, &QPushButton::clicked, this, [this, button, id] {
        // A checkable button toggles itself on a click, so tapping the active tab would uncheck
        // it. The state is put back from the provider before the switch, as a changed signal may
        // replace this button.
        button->setChecked(id == _cart.activeCartId());
        _cart.switchCart(id);
    });
    // A cart has to be made active before it can be closed.
    if (summary.isActive) {
        auto *close = new QToolButton(button);
        close->setObjectName(QStringLiteral("posCloseCart"));
        close->setProperty("posCloseCart", true);
        close->setFixedSize(24, 24);
        close->setCursor(Qt::PointingHandCursor);
        close->setIcon(IconView::toIcon(AppIcons::close, 14, QColor(AppColors::muted)));
        close->setAccessibleName(_translator.tr(QStringLiteral("pos.closeCart")));
        close->setToolTip(close->accessibleName());
        button->closeMark = close;
        // The returned task is dropped; a QCoro task starts at once and runs on without being
        // awaited.
        connect(close, &QToolButton::clicked, this, [this, summary] { requestClose(summary); });
    }
    return button;
}

void CartTabs::newCart()
{
    // The limit is tested here as well as in the button's enabled state. The callback below runs
    // only when a cart was asked for.
    if (_cart.cartCount() >= CartProvider::kMaxCarts)
        return;
    _cart.newCart();
    if (_afterNewCart)
        _afterNewCart();
}

// The summary is taken by value because the coroutine may outlast the tab whose handler started
// it.
QCoro::Task<> CartTabs::requestClose(CartSummary summary)
{
    // This widget may be destroyed while the dialog is open; the pointer then turns null and no
    // member is touched.
    QPointer self(this);
    if (summary.itemCount != 0) {
        QWidget *context = this;
        ConfirmationOptions options{
            .title = _translator.tr(QStringLiteral("pos.closeCartTitle")),
            .message = _translator.trParams(
                QStringLiteral("pos.closeCartConfirm"),
                {{QStringLiteral("count"), closeCartCount(summary.itemCount)}}),
            .confirmText = _translator.tr(QStringLiteral("pos.closeCart")),
            .variant = ConfirmationVariant::destructive};
        // Stays false when the dialog throws, so a failure is reported and the cart is kept. An
        // empty cart skips the question altogether.
        bool confirmed = false;
        try {
            confirmed = co_await showConfirmationDialog(context, std::move(options));
        } catch (...) {
            ErrorReporter::report(std::current_exception(), QStringLiteral("CartTabs.close"));
        }
        if (!confirmed || !self)
            co_return;
    }
    _cart.closeCart(summary.id);
}

} // namespace corvanta
