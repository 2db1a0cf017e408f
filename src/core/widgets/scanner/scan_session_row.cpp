/*
 * Shows one item and sends what the user does in its stepper to the page. The kind of quantity
 * cell is chosen once, from the item given at construction; update refuses an item that needs
 * another kind and otherwise stores it and has showItem write its values. Presses and typing go
 * through run, which hands the item's id and a copy of its callback to _byHand. Pointers to parts
 * that this kind of row does not have stay null, and showItem relies on that to know what to fill.
 */
#include "core/widgets/scanner/scan_session_row.h"

#include "core/i18n/translator.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/price_input.h"
#include "core/widgets/scanner/typed_quantity.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kQuantityDecimals = 3;

QToolButton *stepButton(const Translator &translator, char16_t glyph, const char *tooltipKey,
                        const char *name)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(translator.tr(QString::fromLatin1(tooltipKey)));
    // The button shows just an icon, so the tooltip text also serves as its name for screen
    // readers.
    button->setAccessibleName(button->toolTip());
    button->setIcon(IconView::toIcon(glyph, 18, QColor(AppColors::text)));
    button->setFixedSize(36, 36);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ScanSessionRow::ScanSessionRow(const Translator &translator, const ScanSessionItem &item,
                               ByHand byHand, QWidget *parent)
    : QFrame(parent)
    , _item(item)
    , _byHand(std::move(byHand))
    , _cell(cellOf(item))
{
    setObjectName(QStringLiteral("scanSessionRow"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 8, 10);
    row->setSpacing(8);
    auto *text = new QVBoxLayout;
    text->setSpacing(2);
    _title = new ElidedLabel;
    _title->setObjectName(QStringLiteral("scanRowTitle"));
    text->addWidget(_title);
    auto *details = new QHBoxLayout;
    details->setSpacing(6);
    _subtitle = new ElidedLabel;
    _subtitle->setObjectName(QStringLiteral("scanRowSubtitle"));
    details->addWidget(_subtitle, 1);
    _amount = new QLabel;
    _amount->setObjectName(QStringLiteral("scanRowAmount"));
    _amount->setTextFormat(Qt::PlainText);
    details->addWidget(_amount);
    text->addLayout(details);
    row->addLayout(text, 1);
    // A row with a trailing view builds no stepper, which leaves _minus, _plus, _field, _typed and
    // _quantity null. The layout makes the opener's widget a child of this row.
    row->addWidget(_cell == Cell::trailing ? _item.trailing() : buildStepper(translator));
    // Comes after all the parts are built, since it writes to the title, subtitle and amount
    // without testing them.
    showItem();
}

// The order of the tests sets the priority: an item with both quantityController and onSetQuantity
// gets the field, and one with a trailing view gets that whatever else it has. With none of the
// three, the quantity is plain text between the buttons.
ScanSessionRow::Cell ScanSessionRow::cellOf(const ScanSessionItem &item)
{
    if (item.trailing)
        return Cell::trailing;
    if (item.quantityController)
        return Cell::field;
    return item.onSetQuantity ? Cell::typed : Cell::text;
}

QWidget *ScanSessionRow::buildStepper(const Translator &translator)
{
    auto *stepper = new QFrame;
    stepper->setObjectName(QStringLiteral("scanRowStepper"));
    stepper->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(stepper);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    _minus = stepButton(translator, AppIcons::remove, "scan.decrease", "scanRowMinus");
    _plus = stepButton(translator, AppIcons::add, "scan.increase", "scanRowPlus");
    // The item's callbacks are read when pressed: an update may have replaced them.
    connect(_minus, &QToolButton::clicked, this, [this] { run(_item.onDecrease); });
    connect(_plus, &QToolButton::clicked, this, [this] { run(_item.onIncrease); });
    row->addWidget(_minus);
    row->addWidget(buildQuantityCell(translator));
    row->addWidget(_plus);
    return stepper;
}

// Fills exactly one of _field, _typed and _quantity, matching _cell. The trailing case is listed
// only to complete the switch, as the constructor does not build a stepper for it.
QWidget *ScanSessionRow::buildQuantityCell(const Translator &translator)
{
    switch (_cell) {
    case Cell::field:
        _field = new QLineEdit;
        _field->setObjectName(QStringLiteral("scanRowQuantityField"));
        _field->setAccessibleName(translator.tr(QStringLiteral("purchases.quantity")));
        _field->setAlignment(Qt::AlignCenter);
        _field->setPlaceholderText(QStringLiteral("0"));
        _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        _field->setValidator(decimalValidator(kQuantityDecimals, _field));
        _field->setFixedWidth(64);
        // textEdited is emitted for the user's typing but not for setText, so the values written
        // by showItem do not come back as changes.
        connect(_field, &QLineEdit::textEdited, this, [this](const QString &text) {
            // The controller and the text are held by value, because the change may lead to an
            // update that replaces _item while the controller runs.
            const auto controller = _item.quantityController;
            if (controller)
                run([controller, text] { controller(text); });
        });
        return _field;
    case Cell::typed:
        // The new number is bound into a call without arguments, the form that run and _byHand
        // take.
        _typed = new TypedQuantity(translator, _item.quantity, _item.quantityText,
                                   [this](double quantity) {
                                       const auto set = _item.onSetQuantity;
                                       if (set)
                                           run([set, quantity] { set(quantity); });
                                   });
        return _typed;
    case Cell::text:
    case Cell::trailing:
        break;
    }
    _quantity = new QLabel;
    _quantity->setObjectName(QStringLiteral("scanRowQuantity"));
    _quantity->setTextFormat(Qt::PlainText);
    _quantity->setAlignment(Qt::AlignCenter);
    _quantity->setMinimumWidth(48);
    return _quantity;
}

// An empty callback ends here, before _byHand, so the page does not mark an item for which nothing
// happens.
void ScanSessionRow::run(const std::function<void()> &change)
{
    if (!change)
        return;
    // The change may update this row and replace the callback while it runs.
    const std::function<void()> kept = change;
    _byHand(_item.id, kept);
}

// The kind is compared before anything is stored, so a refused item leaves the row as it was. One
// example is a row with a stepper whose new item brings a trailing view.
bool ScanSessionRow::update(const ScanSessionItem &item)
{
    if (cellOf(item) != _cell)
        return false;
    // The trailing view was made once and stays; the new item's maker is not used.
    const auto trailing = _item.trailing;
    // This replaces the callbacks along with the values; the next press or edit uses the new ones.
    _item = item;
    _item.trailing = trailing;
    showItem();
    return true;
}

void ScanSessionRow::showItem()
{
    _title->setText(_item.title);
    _subtitle->setText(_item.subtitle);
    _amount->setText(_item.amountText.value_or(QString()));
    _amount->setVisible(_item.amountText.has_value());
    // Both buttons are made together, so one test covers them. A button whose callback is empty is
    // disabled.
    if (_minus) {
        _minus->setEnabled(bool(_item.onDecrease));
        _plus->setEnabled(bool(_item.onIncrease));
    }
    // Setting the text moves the cursor to the end. When the opener returns just what was typed,
    // say 1.5, the comparison leaves the cursor where the user has it.
    if (_field && _field->text() != _item.quantityText)
        _field->setText(_item.quantityText);
    if (_typed)
        _typed->showQuantity(_item.quantity, _item.quantityText);
    if (_quantity)
        _quantity->setText(_item.quantityText);
}

void ScanSessionRow::setHighlighted(bool highlighted)
{
    // The page calls this for every row at each rebuild, so rows whose state stays the same skip
    // the restyling.
    if (highlighted == _highlighted)
        return;
    _highlighted = highlighted;
    setStyleState(this, "highlighted", highlighted);
}

} // namespace corvanta
