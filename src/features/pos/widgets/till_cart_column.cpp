/*
 * Shows the active cart as one row per line and passes quantity steps back to the cart. The cart's
 * and the keyboard's changed signals both lead to refresh(), which brings the rows in step with
 * the line ids and then fills them from the cart and the keyboard's draft. The step buttons only
 * call the cart, so a new figure reaches the screen through that signal. Rows are kept between
 * refreshes by line id, and _order remembers the sequence last laid out.
 */
#include "features/pos/widgets/till_cart_column.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/utils/money.h"
#include "core/utils/money_format.h"
#include "core/utils/units.h"
#include "core/widgets/icon_view.h"
#include "features/pos/providers/cart_provider.h"
#include "features/pos/widgets/pos_keyboard.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

struct TillCartColumn::Row
{
    QFrame *frame;
    QLabel *name;
    QLabel *quantity;
    QLabel *amount;
    // The style states last set: polishing a line again costs far more than comparing.
    bool draft = false;
    bool selected = false;
};

namespace {

// The held flag belongs to the Row and is updated here. It must start equal to the property the
// widget was built with, false in both uses, or the first change would be taken for no change.
void restyle(QWidget *widget, const char *name, bool &held, bool state)
{
    if (held == state)
        return;
    held = state;
    setStyleState(widget, name, state);
}

QToolButton *stepButton(const QString &name, char16_t glyph)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(IconView::toIcon(glyph, 16, QColor(AppColors::primary)));
    button->setFixedSize(28, 28);
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("posStep", true);
    return button;
}

} // namespace

TillCartColumn::TillCartColumn(CartProvider &cart, PosKeyboard &keyboard,
                               const Translator &translator, const FormatContext &format,
                               std::function<void()> onPay, QWidget *parent)
    : QWidget(parent)
    , _cart(cart)
    , _keyboard(keyboard)
    , _translator(translator)
    , _format(format)
    , _onPay(std::move(onPay))
{
    setObjectName(QStringLiteral("posCartColumn"));
    setProperty("posCart", true);
    setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    _title = new QLabel;
    _title->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(_title);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("posCartScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setFocusPolicy(Qt::NoFocus);
    auto *lines = new QWidget;
    lines->setObjectName(QStringLiteral("posCartLines"));
    _lines = new QVBoxLayout(lines);
    _lines->setContentsMargins(0, 0, 0, 0);
    _lines->setSpacing(6);
    // The stretch stays last and pushes the rows to the top; refresh() inserts by index, which
    // puts them before it.
    _lines->addStretch(1);
    _scroll->setWidget(lines);
    column->addWidget(_scroll, 1);
    _empty = new QLabel;
    _empty->setObjectName(QStringLiteral("posCartEmpty"));
    _empty->setAlignment(Qt::AlignCenter);
    _empty->setWordWrap(true);
    _empty->setProperty("muted", true);
    column->addWidget(_empty, 1);

    _foot = new QBoxLayout(QBoxLayout::TopToBottom);
    _foot->setSpacing(12);
    auto *totals = new QHBoxLayout;
    _totalLabel = new QLabel;
    _totalLabel->setProperty("textStyle", QStringLiteral("titleMedium"));
    _total = new QLabel;
    _total->setObjectName(QStringLiteral("posCartTotal"));
    _total->setProperty("textStyle", QStringLiteral("titleLarge"));
    totals->addWidget(_totalLabel);
    totals->addStretch(1);
    totals->addWidget(_total);
    _foot->addLayout(totals, 1);
    _pay = new QPushButton;
    _pay->setObjectName(QStringLiteral("posPay"));
    _pay->setFixedHeight(52);
    _pay->setFocusPolicy(Qt::NoFocus);
    connect(_pay, &QPushButton::clicked, this, [this] {
        if (_onPay)
            _onPay();
    });
    _foot->addWidget(_pay);
    column->addLayout(_foot);

    connect(&_cart, &CartProvider::changed, this, &TillCartColumn::refresh);
    connect(&_keyboard, &PosKeyboard::changed, this, &TillCartColumn::refresh);
    retranslate();
}

void TillCartColumn::setCompact(bool compact)
{
    // _compact starts false, matching the margins and direction set by the constructor, so a first
    // call with false has nothing to do.
    if (compact == _compact)
        return;
    _compact = compact;
    _title->setVisible(!compact);
    _foot->setDirection(compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    _pay->setMinimumWidth(compact ? 160 : 0);
    layout()->setContentsMargins(16, compact ? 8 : 16, 16, compact ? 10 : 16);
}

TillCartColumn::~TillCartColumn()
{
    // Only the Row structs need freeing here; the frames they point to belong to the widget tree
    // and go with it.
    qDeleteAll(_rows);
}

// Answers the row of a line, building it when there is none. A new frame has no parent yet, so the
// caller must put it into _lines, as refresh() does right away.
TillCartColumn::Row *TillCartColumn::rowFor(const CartItem &item)
{
    if (Row *row = _rows.value(item.lineId))
        return row;
    auto *frame = new QFrame;
    frame->setObjectName(QStringLiteral("posCartLine_") + item.lineId);
    frame->setProperty("posLine", true);
    frame->setProperty("selected", false);
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(10, 6, 10, 6);
    line->setSpacing(8);
    auto *name = new QLabel;
    // A product name with markup in it shows as typed, not as rich text.
    name->setTextFormat(Qt::PlainText);
    name->setMinimumWidth(40);
    // Ignored lets a long name be cut instead of widening the row; 40 pixels remain as its
    // minimum.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(name, 1);
    const QString lineId = item.lineId;
    QToolButton *minus = stepButton(QStringLiteral("posLineMinus"), AppIcons::remove);
    // The line is looked up by id at each click, because the row outlives the item it was built
    // from and the quantity may have changed since. A line that is gone is left alone. Loose goods
    // move by the step of their unit, others by 1, so 3 becomes 2. No lower bound is applied here:
    // at 1 the cart is handed 0.
    connect(minus, &QToolButton::clicked, this, [this, lineId] {
        if (const std::optional<CartItem> current = _cart.itemFor(lineId))
            _cart.updateQuantity(lineId, current->quantity -
                                             (current->isLooseGood ? stepFor(current->unit) : 1));
    });
    line->addWidget(minus);
    auto *quantity = new QLabel;
    quantity->setObjectName(QStringLiteral("posLineQuantity"));
    quantity->setProperty("draft", false);
    quantity->setAlignment(Qt::AlignCenter);
    quantity->setMinimumWidth(36);
    line->addWidget(quantity);
    QToolButton *plus = stepButton(QStringLiteral("posLinePlus"), AppIcons::add);
    connect(plus, &QToolButton::clicked, this, [this, lineId] {
        if (const std::optional<CartItem> current = _cart.itemFor(lineId))
            _cart.updateQuantity(lineId, current->quantity +
                                             (current->isLooseGood ? stepFor(current->unit) : 1));
    });
    line->addWidget(plus);
    auto *amount = new QLabel;
    amount->setObjectName(QStringLiteral("posLineAmount"));
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    amount->setMinimumWidth(72);
    line->addWidget(amount);
    Row *row = new Row{frame, name, quantity, amount};
    _rows.insert(item.lineId, row);
    return row;
}

void TillCartColumn::fillRow(Row &row, const CartItem &item)
{
    row.name->setText(item.productName);
    const std::optional<QString> draft = _keyboard.draftFor(item.lineId);
    // An emptied draft shows an ellipsis, which tells it from no draft, where the cart's quantity
    // shows. The amount keeps to the cart: with 2 in the cart and a draft of 5, the quantity reads
    // 5 and the amount is still for 2.
    row.quantity->setText(draft ? (draft->isEmpty() ? QStringLiteral("\u2026") : *draft)
                                : formatNumber(item.quantity, _format));
    restyle(row.quantity, "draft", row.draft, draft.has_value());
    row.amount->setText(formatMoney(toMoney(item.unitPrice * item.quantity), _format));
    restyle(row.frame, "selected", row.selected,
            _keyboard.inCart() && _keyboard.lineId() == item.lineId);
}

void TillCartColumn::refresh()
{
    const QList<CartItem> &items = _cart.items();
    const QStringList order = _cart.lineIds();
    if (order != _order) {
        for (auto it = _rows.begin(); it != _rows.end();) {
            if (!order.contains(it.key())) {
                // The frame goes first, as its pointer lives in the Row; deleting it also takes it
                // out of the layout.
                delete it.value()->frame;
                delete it.value();
                it = _rows.erase(it);
            } else {
                ++it;
            }
        }
        // The lines kept stay where they are unless their order changed; new ones go in at
        // their place.
        QStringList kept = order;
        // Both lists are cut down to the lines present before and after, so adding or removing
        // alone does not count as reordering. From A, B, C to A, C, D both become A, C, and only D
        // is inserted, at index 2. This must run before rowFor() adds the new rows.
        kept.removeIf([this](const QString &lineId) { return !_rows.contains(lineId); });
        QStringList before = _order;
        before.removeIf([this](const QString &lineId) { return !_rows.contains(lineId); });
        const bool reordered = kept != before;
        for (int i = 0; i < items.size(); ++i) {
            const bool added = !_rows.contains(items[i].lineId);
            QFrame *frame = rowFor(items[i])->frame;
            if (reordered && !added)
                _lines->removeWidget(frame);
            if (reordered || added)
                _lines->insertWidget(i, frame);
        }
        _order = order;
    }
    // Each item must have a row by now, which holds as long as lineIds() lists the same lines as
    // items().
    for (const CartItem &item : items)
        fillRow(*_rows.value(item.lineId), item);
    if (_keyboard.inCart() && _keyboard.lineId()) {
        if (Row *selected = _rows.value(*_keyboard.lineId()))
            _scroll->ensureWidgetVisible(selected->frame, 0, 8);
    }
    _scroll->setVisible(!items.isEmpty());
    _empty->setVisible(items.isEmpty());
    _total->setText(formatMoney(_cart.total(), _format));
    _pay->setEnabled(!items.isEmpty());
}

void TillCartColumn::retranslate()
{
    _title->setText(_translator.tr(QStringLiteral("pos.cart")));
    _empty->setText(_translator.tr(QStringLiteral("pos.emptyCart")));
    _totalLabel->setText(_translator.tr(QStringLiteral("pos.total")));
    _pay->setText(_translator.tr(QStringLiteral("pos.pay")));
    // An empty _order makes refresh() take the kept lines as reordered and lay them all out anew.
    _order.clear();
    refresh();
}

void TillCartColumn::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        retranslate();
}

} // namespace corvanta
