/*
 * Draws one cart line in its various forms and turns clicks and typed quantities into calls on the
 * line actions. The constructor takes its sizes from one table, makes the parts, lays them out as
 * a ticket or as a row and ends with a first `present`. From then on new data comes in through
 * `present`, which compares it with what is shown and redraws what differs. The buttons do not
 * change the shown quantity themselves: they ask for a new one, counted from the last presented
 * line, and the row follows when the cart presents it again.
 */
#include "features/pos/widgets/cart_line_row.h"

#include "core/i18n/translator.h"
#include "core/shop/money.h"
#include "core/shop/money_format.h"
#include "core/shop/units.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/product_thumb.h"
#include "features/pos/utils/cart_entry.h"
#include "features/pos/utils/smart_numpad_entry.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace corvanta {

namespace {

// Sizes of a line's parts by its form; a zero box width lets the part take its own width.
struct LineShape
{
    // The lists in `shapeOf` fill these fields by position, so a new field needs its value at the
    // same place in each of them.
    QMargins margins;
    int gap;
    // Zero leaves the thumbnail out.
    int thumb;
    int step;
    int stepIcon;
    // On an invoice card two buttons of 30, the quantity label at its minimum of 32, two gaps of 4
    // and two margins of 4 come to 108 of the 112.
    int stepperBox;
    int totalBox;
    int removeGap;
    int remove;
    // Zero means no price column; the unit price then stands in the detail line under the name.
    int unitColumn;
};

LineShape shapeOf(CartLineForm form)
{
    switch (form) {
    case CartLineForm::compact:
        return {{10, 6, 6, 6}, 8, 0, 28, 12, 0, 0, 8, 28, 0};
    case CartLineForm::wide:
        return {{10, 6, 6, 6}, 8, 40, 36, 15, 0, 0, 8, 28, 84};
    case CartLineForm::ticket:
        return {{10, 8, 6, 8}, 4, 0, 24, 10, 0, 0, 0, 24, 0};
    case CartLineForm::invoice:
        return {{14, 12, 14, 12}, 10, 0, 30, 16, 112, 96, 6, 32, 0};
    case CartLineForm::invoiceWide:
        return {{20, 12, 20, 12}, 16, 40, 36, 16, 160, 128, 16, 36, 112};
    }
    // A form without a case of its own would get zero for every size, so a new form needs a case
    // above.
    return {};
}

bool isInvoice(CartLineForm form)
{
    return form == CartLineForm::invoice || form == CartLineForm::invoiceWide;
}

// The button has no parent yet; the layout it is added to hands it to the row.
QToolButton *squareButton(const QString &name, char16_t glyph, int side, int icon, QColor colour)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(IconView::toIcon(glyph, icon, colour));
    button->setIconSize({icon, icon});
    button->setFixedSize(side, side);
    // A click leaves the keyboard focus where it is.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("posStep", true);
    return button;
}

// Loose goods step by an amount that depends on their unit, all others by one piece.
double stepOf(const CartItem &item)
{
    return item.isLooseGood ? stepFor(item.unit) : 1;
}

// Escaped because the result goes into rich text labels, where a stray `<` would be read as
// markup.
QString struck(const QString &text)
{
    return QStringLiteral("<s>%1</s>").arg(text.toHtmlEscaped());
}

} // namespace

CartLineRow::CartLineRow(const CartItem &item, CartLineForm form, const CartLineActions &actions,
                         const Translator &translator, const FormatContext &format,
                         ThumbnailLoader *thumbnails, QWidget *parent)
    : CartLineView(parent)
    , _actions(actions)
    , _translator(translator)
    , _format(format)
    , _form(form)
{
    const LineShape shape = shapeOf(form);
    const bool ticket = form == CartLineForm::ticket;
    const bool invoice = isInvoice(form);
    // Carries the line's id, so each row of a cart can be found by name.
    setObjectName(QStringLiteral("posCartLine_") + item.lineId);
    setProperty("posLine", true);
    setProperty("selected", false);
    setProperty("wide", form == CartLineForm::wide || form == CartLineForm::invoiceWide);
    setProperty("ticket", ticket);
    setProperty("invoice", invoice);
    // Plain properties are enough before the row is first shown; later changes go through
    // `setStyleState`.
    setProperty("hovered", false);

    _name = new ElidedLabel;
    _name->setObjectName(QStringLiteral("posLineName"));
    // The text's own width is ignored, so a long name is shortened and does not widen the row.
    _name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    _detail = new QLabel;
    _detail->setObjectName(QStringLiteral("posLineDetail"));
    _detail->setTextFormat(Qt::RichText);
    _detail->setProperty("muted", true);
    _detail->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Made only for forms with a price column; the layout below and `showDetail` test the pointer
    // to tell the two cases apart.
    if (shape.unitColumn > 0) {
        _unitPrice = new QLabel;
        _unitPrice->setObjectName(QStringLiteral("posLineUnitPrice"));
        _unitPrice->setTextFormat(Qt::RichText);
        _unitPrice->setFixedWidth(shape.unitColumn);
        _unitPrice->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    }

    const QString lineId = item.lineId;
    QToolButton *minus = squareButton(QStringLiteral("posLineMinus"), AppIcons::remove, shape.step,
                                      shape.stepIcon, AppColors::primary);
    minus->setAccessibleName(translator.tr(QStringLiteral("scan.decrease")));
    // The quantity is read at the click, not when the row is made. From 3 pieces this asks for 2,
    // and from 1 it asks for 0, which is left to the cart to handle.
    connect(minus, &QToolButton::clicked, this,
            [this, lineId] { _actions.stepDown(lineId, _item.quantity - stepOf(_item)); });
    _quantity = new QLabel;
    _quantity->setObjectName(QStringLiteral("posLineQuantity"));
    _quantity->setProperty("draft", false);
    _quantity->setAlignment(Qt::AlignCenter);
    _quantity->setMinimumWidth(32);
    _quantity->setCursor(Qt::PointingHandCursor);
    // A label has no click signal, so `eventFilter` watches for the mouse release.
    _quantity->installEventFilter(this);
    _field = new QLineEdit;
    _field->setObjectName(QStringLiteral("posLineQuantityField"));
    _field->setFixedSize(48, 28);
    _field->setAlignment(Qt::AlignCenter);
    _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _field->hide();
    // Cuts the text back to what `leadingQuantity` accepts after each edit. `setText` does not
    // emit `textEdited`, so the correction does not call this again.
    connect(_field, &QLineEdit::textEdited, this, [this](const QString &text) {
        const QString kept = leadingQuantity(text);
        if (kept != text)
            _field->setText(kept);
    });
    connect(_field, &QLineEdit::returnPressed, this, &CartLineRow::commit);
    connect(_field, &QLineEdit::editingFinished, this, &CartLineRow::commit);
    QToolButton *plus = squareButton(QStringLiteral("posLinePlus"), AppIcons::add, shape.step,
                                     shape.stepIcon, AppColors::primary);
    plus->setAccessibleName(translator.tr(QStringLiteral("scan.increase")));
    // Goes through `setQuantity`, unlike minus, because only a raise can pass the line cap.
    connect(plus, &QToolButton::clicked, this,
            [this, lineId] { _actions.setQuantity(lineId, _item.quantity + stepOf(_item)); });
    // The invoice's fixed width keeps the amounts of all cards in one column; elsewhere the label
    // grows with its text.
    if (invoice) {
        _total = new FittedLabel;
        _total->setFixedWidth(shape.totalBox);
    } else {
        _total = new QLabel;
        _total->setMinimumWidth(ticket ? 0 : 64);
    }
    _total->setObjectName(QStringLiteral("posLineAmount"));
    _total->setAlignment(Qt::AlignTrailing | Qt::AlignVCenter);
    // Off the invoice the icon follows the button: a side of 28 gives 12.04, so 12, and a side of
    // 24 gives 10.32, so 10.
    _remove = squareButton(QStringLiteral("posLineRemove"),
                           ticket ? AppIcons::close : AppIcons::deleteOutline, shape.remove,
                           invoice ? 16 : int(std::lround(shape.remove * 0.43)), AppColors::rose);
    // Undoes the mark `squareButton` sets, so the stepper's style does not apply here.
    _remove->setProperty("posStep", false);
    _remove->setAutoRaise(true);
    _remove->setAccessibleName(translator.tr(QStringLiteral("common.delete")));
    connect(_remove, &QToolButton::clicked, this, [this, lineId] { _actions.remove(lineId); });
    if (invoice) {
        // Out of sight until the pointer or the focus comes, yet a tap on its place still removes.
        _remove->setProperty("invoiceRemove", true);
        // The one button of the row that Tab can reach; `eventFilter` shows it while it has the
        // focus.
        _remove->setFocusPolicy(Qt::TabFocus);
        // Opacity instead of hiding, since a hidden button would take no clicks and give up its
        // place in the row. The button owns the effect.
        _remove->setGraphicsEffect(new QGraphicsOpacityEffect(_remove));
        _remove->installEventFilter(this);
        // Sets the opacity to zero at the start; it reads the effect, so it has to follow the line
        // that installs it.
        showHover();
    }

    _overstock = new QFrame;
    _overstock->setObjectName(QStringLiteral("posLineOverstock"));
    auto *notice = new QHBoxLayout(_overstock);
    notice->setContentsMargins(ticket ? 0 : 8, ticket ? 0 : 4, ticket ? 0 : 8, ticket ? 0 : 4);
    notice->addWidget(new IconView(AppIcons::warningAmber, 16, QColor(AppColors::warning)));
    _overstockText = new ElidedLabel;
    _overstockText->setObjectName(QStringLiteral("posLineOverstockText"));
    // The invoice's notice is sized by its words, so they must count; elsewhere a long message
    // must not widen the row.
    _overstockText->setSizePolicy(invoice ? QSizePolicy::Preferred : QSizePolicy::Ignored,
                                  QSizePolicy::Preferred);
    notice->addWidget(_overstockText, 1);
    _fixStock = new QPushButton(translator.tr(QStringLiteral("pos.fixStock")));
    _fixStock->setObjectName(QStringLiteral("posLineFixStock"));
    _fixStock->setFlat(true);
    _fixStock->setCursor(Qt::PointingHandCursor);
    _fixStock->setFocusPolicy(Qt::NoFocus);
    // Both parts are optional: the host may offer no stock fix, and a line may have no product id.
    connect(_fixStock, &QPushButton::clicked, this, [this] {
        if (_actions.fixStock && _item.productId)
            _actions.fixStock(*_item.productId);
    });
    notice->addWidget(_fixStock);
    // Stays hidden until `present` finds more in the line than the stock covers.
    _overstock->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(shape.margins);
    if (ticket) {
        // A card of the dock's tape: the warning stands in the price line's place, the remove
        // mark in the top end corner.
        setFixedSize(kTicketWidth, kTicketHeight);
        column->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->setSpacing(0);
        top->addWidget(_name, 1);
        top->addWidget(_remove, 0, Qt::AlignTop);
        column->addLayout(top);
        column->addWidget(_detail);
        column->addWidget(_overstock);
        // Holds the stepper at the bottom of the card, whichever of the price line and the warning
        // is shown above it.
        column->addStretch(1);
        auto *bottom = new QHBoxLayout;
        bottom->setSpacing(shape.gap);
        bottom->addWidget(quantityControls(minus, plus));
        bottom->addWidget(_total, 1);
        column->addLayout(bottom);
    } else {
        column->setSpacing(4);
        auto *row = new QHBoxLayout;
        row->setSpacing(shape.gap);
        column->addLayout(row);
        if (shape.thumb > 0)
            row->addWidget(new ProductThumb(
                thumbnails, {.imageUrl = item.imageUrl, .size = shape.thumb, .radius = 10}));
        auto *info = new QVBoxLayout;
        info->setSpacing(0);
        info->addWidget(_name);
        info->addWidget(_detail);
        // The name and detail take all spare width, which pushes the price, stepper and total to
        // the end.
        row->addLayout(info, 1);
        if (_unitPrice)
            row->addWidget(_unitPrice);
        row->addWidget(quantityControls(minus, plus));
        // A layout of its own, because the gap before the remove button can differ from the row's:
        // 6 against 10 on an invoice card.
        auto *end = new QHBoxLayout;
        end->setSpacing(shape.removeGap);
        end->addWidget(_total);
        end->addWidget(_remove);
        row->addLayout(end);
        // The inline notice is as wide as its words on an invoice card; full width elsewhere.
        column->addWidget(_overstock, 0, invoice ? Qt::AlignLeading : Qt::Alignment());
    }
    // Comes last because it writes into the parts made above. No line has been stored yet, so this
    // call draws everything.
    present(item, std::nullopt, false);
}

// Minus, the quantity (or its field) and plus: loose on a panel row, in a frame on a ticket, in
// a pill centred in a fixed box on an invoice card.
QWidget *CartLineRow::quantityControls(QToolButton *minus, QToolButton *plus)
{
    const LineShape shape = shapeOf(_form);
    const bool invoice = isInvoice(_form);
    auto *stepper = new QFrame;
    stepper->setObjectName(invoice                         ? QStringLiteral("posInvoiceStepper")
                           : _form == CartLineForm::ticket ? QStringLiteral("posTicketStepper")
                                                           : QStringLiteral("posLineStepper"));
    auto *steps = new QHBoxLayout(stepper);
    steps->setContentsMargins(invoice ? QMargins(4, 4, 4, 4) : QMargins());
    steps->setSpacing(invoice ? 4 : _form == CartLineForm::ticket ? 0 : shape.gap);
    steps->addWidget(minus);
    // The label and the field share this place; one of them is hidden at any time.
    steps->addWidget(_quantity);
    steps->addWidget(_field);
    steps->addWidget(plus);
    if (!invoice)
        return stepper;
    auto *box = new QWidget;
    // The fixed box keeps the steppers of all cards in one column, however many digits the
    // quantity has.
    box->setFixedWidth(shape.stepperBox);
    auto *centre = new QHBoxLayout(box);
    centre->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(stepper, 0, Qt::AlignCenter);
    return box;
}

// Writes the name and the price texts. An original price on the line is what marks it as promoted:
// the current price is then coloured, and in most forms the original stands struck beside or above
// it.
void CartLineRow::showDetail(const CartItem &item)
{
    const bool promoted = item.originalUnitPrice.has_value();
    const QString promo = QColor(AppColors::rose).name();
    // Escaped once here, as all the texts below that use it are rich text.
    const QString price = formatMoney(item.unitPrice, _format).toHtmlEscaped();
    const QString shownPrice =
        promoted ? QStringLiteral("<b style='color:%1'>%2</b>").arg(promo, price) : price;
    _name->setText(item.productName);
    if (_unitPrice) {
        // A wide row names the unit under the name and prices it in its own column; the invoice
        // also shows the price before the promotion, struck, above it.
        _detail->setText(unitName().toHtmlEscaped());
        const bool showOriginal = promoted && _form == CartLineForm::invoiceWide;
        // The panel's column only colours a promotion's price; the invoice also sets it in bold.
        const QString columnPrice =
            promoted && _form == CartLineForm::wide
                ? QStringLiteral("<span style='color:%1'>%2</span>").arg(promo, price)
                : shownPrice;
        _unitPrice->setText(showOriginal ? struck(formatMoney(*item.originalUnitPrice, _format)) +
                                               QStringLiteral("<br>") + columnPrice
                                         : columnPrice);
        // With a price column the detail line holds just the unit, so the joined text below is not
        // needed.
        return;
    }
    // For 3 pieces a compact row reads price × 3 unit, while a ticket or invoice card reads price
    // · unit. A promoted price comes with its bold already set, so only the plain invoice price
    // gets it here.
    QString detail = promoted
                         ? struck(formatMoney(*item.originalUnitPrice, _format)) + u' ' + shownPrice
                     : _form == CartLineForm::invoice ? QStringLiteral("<b>%1</b>").arg(price)
                                                      : price;
    // A ticket's or an invoice card's stepper already shows the quantity: the price line names
    // the unit alone.
    if (_form == CartLineForm::compact)
        detail += QStringLiteral(" \u00d7 ") + formatJsNumber(item.quantity) + u' ' +
                  unitName().toHtmlEscaped();
    else
        detail += QStringLiteral(" \u00b7 ") + unitName().toHtmlEscaped();
    _detail->setText(detail);
}

// Reads the stored line, so `present` has to store the new one before it calls `showDetail`.
QString CartLineRow::unitName() const
{
    return unitLabel(_item.unit, _translator);
}

// Takes the line, the keyboard's draft and the selection apart, so that a typed digit or a moved
// selection does not redo the prices.
void CartLineRow::present(const CartItem &item, const std::optional<QString> &draft, bool selected)
{
    if (_hasItem && item == _item && draft == _draft && selected == _selected)
        return;
    // Has to be worked out before `_item` is overwritten, or the comparison would find no change.
    // The flag makes the first call count as a change even if the line equals an empty item.
    const bool itemChanged = !_hasItem || !(item == _item);
    _item = item;
    _hasItem = true;
    if (draft != _draft) {
        _draft = draft;
        setStyleState(_quantity, "draft", draft.has_value());
    }
    if (selected != _selected) {
        _selected = selected;
        setStyleState(this, "selected", selected);
    }
    // The label is hidden while the field is open, and `commit` writes it again. A draft with no
    // digits yet shows an ellipsis, so the row still tells that a quantity is being typed.
    if (!_editing)
        _quantity->setText(draft ? (draft->isEmpty() ? QStringLiteral("\u2026") : *draft)
                                 : formatNumber(item.quantity, _format));
    // From here on everything depends on the line alone.
    if (!itemChanged)
        return;
    showDetail(item);
    // The product is turned into money once, after multiplying, so a fractional weight is not
    // rounded before the price is applied.
    _total->setText(formatMoney(toMoney(item.unitPrice * item.quantity), _format));
    const double over = item.overstock();
    _overstock->setVisible(over > 0);
    if (_form == CartLineForm::ticket) {
        // The card has a fixed height, so the price line gives way to the warning and comes back
        // when the excess is gone.
        _detail->setVisible(over <= 0);
        setStyleState(this, "overstock", over > 0);
    }
    if (over > 0) {
        // A ticket writes the count as the shop writes numbers; the other lines as typed.
        const QString count =
            _form == CartLineForm::ticket ? formatNumber(over, _format) : formatJsNumber(over);
        _overstockText->setText(_translator.trParams(
            QStringLiteral("pos.foundAtCounter"),
            {{QStringLiteral("count"), count}, {QStringLiteral("unit"), unitName()}}));
        // A ticket has room for one of the two: the link when it can fix, else the message; the
        // whole message stays on the row's tooltip either way.
        _overstock->setToolTip(_overstockText->text());
        // The same two conditions as in the click handler, so the link is visible only when a
        // click on it does something.
        const bool fixable = _actions.fixStock && item.productId.has_value();
        _fixStock->setVisible(fixable);
        _overstockText->setVisible(_form != CartLineForm::ticket || !fixable);
    }
}

// The pointer is kept as a flag because `showHover` weighs it together with the focus of the
// remove button.
void CartLineRow::enterEvent(QEnterEvent *event)
{
    CartLineView::enterEvent(event);
    _hovered = true;
    showHover();
}

void CartLineRow::leaveEvent(QEvent *event)
{
    CartLineView::leaveEvent(event);
    _hovered = false;
    showHover();
}

// Shows the remove button while the pointer is over the row or the button has the focus, so
// leaving with the pointer does not hide a focused button.
void CartLineRow::showHover()
{
    // Other forms have no opacity effect on the button, so the cast below holds only past this
    // point.
    if (!isInvoice(_form))
        return;
    setStyleState(this, "hovered", _hovered);
    static_cast<QGraphicsOpacityEffect *>(_remove->graphicsEffect())
        ->setOpacity(_hovered || _removeFocused ? 1 : 0);
}

bool CartLineRow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _remove &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        // The event is only noted and still reaches the button.
        _removeFocused = event->type() == QEvent::FocusIn;
        showHover();
    }
    // Loose goods are handed to the host's own entry, anything else is typed in place. The release
    // is consumed, so the label does not see it.
    if (watched == _quantity && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (_item.isLooseGood)
            _actions.editLoose(_item);
        else
            startEditing();
        return true;
    }
    return CartLineView::eventFilter(watched, event);
}

void CartLineRow::startEditing()
{
    // Set first, so that a `present` arriving during the edit leaves the label alone; the text in
    // the field is not touched by it either.
    _editing = true;
    _field->setText(formatJsNumber(_item.quantity));
    _quantity->hide();
    _field->show();
    // The field must be visible to take the focus. Losing it later is what commits the edit when
    // Enter is not pressed.
    _field->setFocus(Qt::MouseFocusReason);
    // The first key typed replaces the old quantity.
    _field->selectAll();
}

void CartLineRow::commit()
{
    // Enter commits and ends editing, so the loss of focus that follows commits nothing more.
    if (!_editing)
        return;
    // Cleared before the field is hidden: hiding takes its focus, which calls `commit` again, and
    // that second call must return at once.
    _editing = false;
    const std::optional<double> quantity = typedQuantity(_field->text());
    _field->hide();
    _quantity->show();
    // Shows the old quantity first. If the text is no number or the cap refuses it, this stays
    // correct; if the cart takes the new one, the next `present` writes it.
    _quantity->setText(formatNumber(_item.quantity, _format));
    // Stays last, because the cart's change runs through the list, which deletes this row if its
    // line is gone.
    if (quantity)
        _actions.setQuantity(_item.lineId, *quantity);
}

} // namespace corvanta
