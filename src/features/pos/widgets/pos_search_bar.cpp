/*
 * Lays out the till's search row, filter chips and product count, and derives what they show from
 * the products, the cart, the keyboard and the last Inputs. Controls do not restyle themselves
 * when clicked: they change a provider or the keyboard, or call a callback from Inputs, and the
 * resulting signal or setInputs() call leads back to refresh(). The placeholder has its own
 * refreshHint(), because it alone depends on the cart. Callbacks are looked up in _inputs at the
 * moment of the click, so replacing them needs no new connections.
 */
#include "features/pos/widgets/pos_search_bar.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/app_refresh_action.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/providers/product_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

// Height of the field, the multiplier and the buttons beside them, so that the main row lines up.
constexpr int kBarHeight = 56;

QPushButton *chip(const QString &name, const QString &text)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setProperty("posChip", true);
    button->setFixedHeight(32);
    button->setCursor(Qt::PointingHandCursor);
    // A click must not take the focus from the search field, or the next typed or scanned
    // characters would go elsewhere.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// A chip's look follows its state through the style sheet, whose matching runs again on every
// change: the bar refreshes on every key, so only a state that changed pays for it.
void showSelected(QPushButton *chip, bool selected)
{
    if (chip->property("selected") != QVariant(selected))
        setStyleState(chip, "selected", selected);
}

// The colour is taken as opaque: QColor::fromRgb ignores the alpha part of a QRgb.
QToolButton *barSquareButton(const QString &name, char16_t glyph, QRgb colour)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setProperty("posSquare", true);
    button->setFixedSize(kBarHeight, kBarHeight);
    button->setIcon(IconView::toIcon(glyph, 24, QColor::fromRgb(colour)));
    button->setIconSize({24, 24});
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

// Until the first setInputs() the bar runs on the defaults of Inputs. The closing refresh() writes
// to the widgets without null checks, so a widget it uses must be created above that call.
PosSearchBar::PosSearchBar(ProductProvider &products, CartProvider &cart, PosKeyboard &keyboard,
                           const Translator &translator, const FormatContext &format,
                           ApiCacheManager &cache, QWidget *parent)
    : QWidget(parent)
    , _products(products)
    , _cart(cart)
    , _keyboard(keyboard)
    , _translator(translator)
    , _format(format)
{
    setObjectName(QStringLiteral("posSearchBar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *main = new QHBoxLayout;
    main->setSpacing(8);
    main->addWidget(buildFieldFrame(), 1);
    _multiplier = new QPushButton;
    _multiplier->setObjectName(QStringLiteral("posMultiplierChip"));
    _multiplier->setProperty("posMultiplier", true);
    _multiplier->setFixedHeight(kBarHeight);
    _multiplier->setFocusPolicy(Qt::NoFocus);
    // "× 2" and then its close mark: the button puts its icon at the end of a right-to-left
    // button, and the count reads left to right in every language.
    _multiplier->setLayoutDirection(Qt::RightToLeft);
    // Dropping the multiplier in the keyboard is enough: its changed signal runs refresh(), which
    // hides this button.
    connect(_multiplier, &QPushButton::clicked, this,
            [this] { _keyboard.setPendingQty(std::nullopt); });
    main->addWidget(_multiplier);
    _quickActions = new QWidget;
    auto *actions = new QHBoxLayout(_quickActions);
    actions->setContentsMargins(0, 0, 0, 0);
    main->addWidget(_quickActions);
    _refresh = new RefreshIconButton(
        translator, cache, [this] { return _inputs.onRefresh(); }, kBarHeight, 20);
    _refresh->setObjectName(QStringLiteral("posRefresh"));
    main->addWidget(_refresh);
    _scanner =
        barSquareButton(QStringLiteral("posScannerToggle"), AppIcons::cropFree, AppColors::muted);
    connect(_scanner, &QToolButton::clicked, this, [this] {
        if (_inputs.onToggleScanner)
            _inputs.onToggleScanner();
    });
    main->addWidget(_scanner);
    column->addLayout(main);

    _chipRow = new QWidget;
    _chipRow->setObjectName(QStringLiteral("posChipRow"));
    // The chips are 32 high, so the fixed 36 leaves them a little room and keeps the row from
    // changing height with its content.
    _chipRow->setFixedHeight(36);
    auto *chips = new QHBoxLayout(_chipRow);
    chips->setContentsMargins(0, 0, 0, 0);
    chips->setSpacing(8);
    _allChip = chip(QStringLiteral("posAllProducts"), QString());
    _looseChip = chip(QStringLiteral("posLooseFilter"), QString());
    _looseChip->setIcon(IconView::toIcon(AppIcons::shoppingBasket, 16, QColor(AppColors::muted)));
    // Each chip sets the filter outright and does not toggle it, so pressing the selected chip
    // again asks for the same state.
    connect(_allChip, &QPushButton::clicked, this, [this] { _products.setLooseOnly(false); });
    connect(_looseChip, &QPushButton::clicked, this, [this] { _products.setLooseOnly(true); });
    _viewToggle = chip(QStringLiteral("posViewToggle"), QString());
    connect(_viewToggle, &QPushButton::clicked, this, [this] {
        if (_inputs.onToggleMobileView)
            _inputs.onToggleMobileView();
    });
    chips->addWidget(_allChip);
    chips->addWidget(_looseChip);
    chips->addStretch(1);
    chips->addWidget(_viewToggle);
    column->addWidget(_chipRow);

    _countRow = new QWidget;
    auto *count = new QHBoxLayout(_countRow);
    count->setContentsMargins(0, 0, 0, 0);
    count->setSpacing(6);
    count->addStretch(1);
    count->addWidget(new IconView(AppIcons::inventory2, 14, QColor(AppColors::muted)));
    _count = new QLabel;
    _count->setObjectName(QStringLiteral("posProductCount"));
    _count->setProperty("muted", true);
    _count->setProperty("textStyle", QStringLiteral("bodySmall"));
    count->addWidget(_count);
    column->addWidget(_countRow);

    connect(&_products, &ProductProvider::changed, this, &PosSearchBar::refresh);
    // Cart changes touch only the placeholder, so they skip the full refresh.
    connect(&_cart, &CartProvider::changed, this, &PosSearchBar::refreshHint);
    connect(&_keyboard, &PosKeyboard::changed, this, &PosSearchBar::refresh);
    refresh();
    refreshHint();
}

QWidget *PosSearchBar::buildFieldFrame()
{
    _fieldFrame = new QFrame;
    _fieldFrame->setObjectName(QStringLiteral("posSearchFrame"));
    _fieldFrame->setProperty("posSearch", true);
    _fieldFrame->setFixedHeight(kBarHeight);
    auto *row = new QHBoxLayout(_fieldFrame);
    row->setContentsMargins(16, 0, 8, 0);
    row->setSpacing(8);
    auto *icon = new IconView(AppIcons::search, 22);
    icon->setObjectName(QStringLiteral("posSearchIcon"));
    row->addWidget(icon);
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("posSearchField"));
    _field->setProperty("posSearchInput", true);
    _field->installEventFilter(this);
    // textEdited comes from user input, including a scanner that types, and not from setText() or
    // clear(). Only this path reports typing, so the till can change the field from code without
    // starting a search. The bar is refreshed before the callback runs.
    connect(_field, &QLineEdit::textEdited, this, [this] {
        refresh();
        if (_inputs.onSearchTyped)
            _inputs.onSearchTyped();
    });
    // This also covers text set from code, so the clear button appears and disappears with it.
    connect(_field, &QLineEdit::textChanged, this, [this] { refresh(); });
    row->addWidget(_field, 1);
    _clear = new QToolButton;
    _clear->setObjectName(QStringLiteral("posClearSearch"));
    _clear->setIcon(IconView::toIcon(AppIcons::close, 18, QColor(AppColors::muted)));
    _clear->setAutoRaise(true);
    _clear->setFocusPolicy(Qt::NoFocus);
    _clear->setToolTip(_translator.tr(QStringLiteral("common.clearSearch")));
    // clear() does not emit textEdited, so onSearchTyped stays silent and the query has to be
    // reset here. The field is emptied first, so listeners to the product change already find it
    // blank.
    connect(_clear, &QToolButton::clicked, this, [this] {
        _field->clear();
        refresh();
        _products.setSearchQuery(QString());
    });
    row->addWidget(_clear);
    return _fieldFrame;
}

// Decides whether the quick action buttons must be rebuilt by comparing the old labels with the
// new, which has to happen before the move replaces _inputs. Callbacks cannot be compared and need
// not be, since runQuickAction() reads the current ones.
void PosSearchBar::setInputs(Inputs inputs)
{
    QStringList before;
    for (const PosQuickAction &action : _inputs.quickActions)
        before.append(action.label);
    QStringList after;
    for (const PosQuickAction &action : inputs.quickActions)
        after.append(action.label);
    // The empty-layout test catches the first call, when no labels and the default desktop flag
    // would look unchanged. Without it an empty holder would stay visible and take up spacing in
    // the row. While there are no actions this test holds on each call, and the rebuild just hides
    // the holder.
    const bool actionsChanged = before != after || inputs.isDesktop != _inputs.isDesktop ||
                                _quickActions->layout()->isEmpty();
    _inputs = std::move(inputs);
    if (actionsChanged)
        rebuildQuickActions();
    _refresh->setVisible(_inputs.isDesktop);
    _scanner->setVisible(!_inputs.isDesktop);
    setStyleState(_scanner, "active", _inputs.scannerOpen);
    _scanner->setIcon(
        IconView::toIcon(AppIcons::cropFree, 24,
                         _inputs.scannerOpen ? QColor(Qt::white) : QColor(AppColors::muted)));
    _scanner->setAccessibleName(_translator.tr(QStringLiteral("common.scanBarcode")));
    refresh();
}

// Shows nothing for no actions, a direct button for one, and a button with a menu for several.
void PosSearchBar::rebuildQuickActions()
{
    QLayout *row = _quickActions->layout();
    // A layout item does not own its widget, so both are deleted. The menu is a child of the old
    // button and goes with it, along with its entries and their connections.
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const QList<PosQuickAction> &actions = _inputs.quickActions;
    _quickActions->setVisible(!actions.isEmpty());
    if (actions.isEmpty())
        return;
    const bool single = actions.size() == 1;
    const char16_t icon = single ? actions.first().icon : AppIcons::apps;
    const QRgb colour = single ? actions.first().color : AppColors::primary;
    const QString label =
        single ? actions.first().label : _translator.tr(QStringLiteral("pos.quickActions"));
    auto *button = new QToolButton;
    button->setObjectName(QStringLiteral("posQuickActions"));
    button->setProperty("posSquare", true);
    button->setFixedHeight(kBarHeight);
    button->setMinimumWidth(kBarHeight);
    button->setIcon(IconView::toIcon(icon, 22, QColor::fromRgb(colour)));
    button->setIconSize({22, 22});
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(label);
    button->setAccessibleName(label);
    if (_inputs.isDesktop) {
        button->setText(label.toUpper());
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The mask drops alpha and the padding keeps six digits: 0xFF00A86B becomes "#00a86b".
        // Unpadded it would be "#a86b", which is not the same colour.
        button->setStyleSheet(QStringLiteral("color: #%1; padding: 0 14px;")
                                  .arg(colour & 0xFFFFFF, 6, 16, QLatin1Char('0')));
    }
    if (single) {
        connect(button, &QToolButton::clicked, this, [this] { runQuickAction(0); });
    } else {
        auto *menu = new QMenu(button);
        menu->setObjectName(QStringLiteral("posQuickActionsMenu"));
        for (int i = 0; i < actions.size(); ++i) {
            QAction *entry = menu->addAction(
                IconView::toIcon(actions[i].icon, 20, QColor::fromRgb(actions[i].color)),
                actions[i].label);
            entry->setObjectName(QStringLiteral("posQuickAction%1").arg(i));
            // The entry keeps its position and not the action, so a later setInputs() with the
            // same labels still runs the new callback.
            connect(entry, &QAction::triggered, this, [this, i] { runQuickAction(i); });
        }
        connect(button, &QToolButton::clicked, this,
                [button, menu] { menu->popup(button->mapToGlobal(QPoint(0, button->height()))); });
    }
    row->addWidget(button);
}

// The index was fixed when the button was built, so it is checked against the present list. An
// action without a callback does nothing.
void PosSearchBar::runQuickAction(int index)
{
    if (index < _inputs.quickActions.size() && _inputs.quickActions[index].onTap)
        _inputs.quickActions[index].onTap();
}

// Sets the state of the bar from its sources again, whichever of them changed. It runs on each key
// and each keyboard or product change, so it has to stay cheap and must not change those sources,
// whose signals would call it again.
void PosSearchBar::refresh()
{
    _clear->setVisible(!_field->text().isEmpty());

    const std::optional<double> &multiplier = _keyboard.pendingQty();
    _multiplier->setVisible(multiplier.has_value());
    if (multiplier) {
        const QString count = formatNumber(*multiplier, _format);
        // The button is laid out right to left, which could reorder its text. The marks U+2066 and
        // U+2069 isolate the text as left to right, so a multiplier of 2 reads "× 2".
        _multiplier->setText(QStringLiteral("\u2066\u00D7 ") + count + QStringLiteral("\u2069"));
        _multiplier->setIcon(IconView::toIcon(AppIcons::close, 14, Qt::white));
        _multiplier->setToolTip(_translator.trParams(QStringLiteral("shortcuts.multiplierChip"),
                                                     {{QStringLiteral("count"), count}}));
    }

    // The filter is offered only when there are loose goods to filter.
    const bool chips = _products.looseCount() > 0;
    _allChip->setVisible(chips);
    _looseChip->setVisible(chips);
    _allChip->setText(_translator.tr(QStringLiteral("pos.allProducts")));
    _looseChip->setText(_translator.tr(QStringLiteral("pos.looseFilter")));
    _allChip->setProperty("tone", QStringLiteral("slate"));
    showSelected(_allChip, !_products.looseOnly());
    showSelected(_looseChip, _products.looseOnly());
    const bool toggle = !_inputs.isDesktop && _products.baseCount() > 0;
    _viewToggle->setVisible(toggle);
    // Any value other than "list" counts as the grid. The toggle shows the view it leads to, not
    // the current one: in the grid it carries the list's text and icon.
    const bool grid = _inputs.mobileView != QLatin1String("list");
    const QString toggleText =
        _translator.tr(grid ? QStringLiteral("pos.viewList") : QStringLiteral("pos.viewGrid"));
    // Its icon is painted anew when set: only a changed view sets it.
    const int glyph = grid ? AppIcons::viewList : AppIcons::viewModule;
    // The glyph property remembers which icon was painted. It is unset at first, so the first
    // refresh fills the button, and a new language is noticed through the text.
    if (_viewToggle->text() != toggleText || _viewToggle->property("glyph") != glyph) {
        _viewToggle->setText(toggleText);
        _viewToggle->setToolTip(toggleText);
        _viewToggle->setAccessibleName(toggleText);
        _viewToggle->setIcon(IconView::toIcon(char16_t(glyph), 16, QColor(AppColors::muted)));
        _viewToggle->setProperty("glyph", glyph);
    }
    // Hidden as a whole when it has nothing to show, so no blank strip remains. The flags are used
    // because isVisible() is also false for children while the bar itself is not on screen.
    _chipRow->setVisible(chips || toggle);

    _countRow->setVisible(_inputs.isDesktop);
    const qsizetype count = _products.products().size();
    const qsizetype total = _products.baseCount();
    // With 12 of 40 products listed the text names both numbers; with all 40 listed it names just
    // the one.
    const QString text =
        count < total ? _translator.trParams(QStringLiteral("pos.itemsCountOf"),
                                             {{QStringLiteral("count"), QString::number(count)},
                                              {QStringLiteral("total"), QString::number(total)}})
                      : _translator.trParams(QStringLiteral("pos.itemsCount"),
                                             {{QStringLiteral("count"), QString::number(count)}});
    _count->setText(text.toUpper());
}

// An empty cart asks for a product search, a filled one shows the quick search text.
void PosSearchBar::refreshHint()
{
    _field->setPlaceholderText(_translator.tr(_cart.isEmpty() ? QStringLiteral("pos.searchProducts")
                                                              : QStringLiteral("pos.quickSearch")));
}

// Texts set once at construction or in setInputs() are translated again here, and the two refresh
// methods cover the others. Quick action labels arrive translated, so new ones come through
// setInputs().
void PosSearchBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    _clear->setToolTip(_translator.tr(QStringLiteral("common.clearSearch")));
    _scanner->setAccessibleName(_translator.tr(QStringLiteral("common.scanBarcode")));
    refreshHint();
    refresh();
}

// The visible border belongs to the frame around the field, which does not get the focus itself,
// so the field's focus events are passed on to the frame's style and the search icon. The events
// are only observed and still reach the field.
bool PosSearchBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const bool focused = event->type() == QEvent::FocusIn;
        setStyleState(_fieldFrame, "focused", focused);
        if (auto *icon = _fieldFrame->findChild<IconView *>(QStringLiteral("posSearchIcon")))
            icon->setColour(QColor(focused ? AppColors::primary : AppColors::muted));
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvanta
