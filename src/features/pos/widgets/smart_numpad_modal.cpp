/*
 * Lets a quantity of one product be typed directly or as an amount of money, and returns a
 * quantity in both cases. _entry holds the mode and the typed text and does the arithmetic; keys,
 * the clear button and the mode buttons change it and then call refresh(), which sets the widgets
 * from it. The confirm button and the preset chips emit confirmed(), and show() closes the sheet
 * with that quantity and returns it to its waiting caller.
 */
#include "features/pos/widgets/smart_numpad_modal.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/numpad_amount_display.h"
#include "core/widgets/numpad_confirm_button.h"
#include "core/widgets/numpad_entry.h"
#include "core/widgets/numpad_grid.h"
#include "core/widgets/numpad_sheet_header.h"
#include "core/widgets/plain_label.h"
#include "features/pos/providers/cart_provider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace corvanta {

namespace {

constexpr int kNumpadClearSize = 32;
constexpr int kClearIconSize = 18;

QLabel *warningLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel({}, objectName, parent);
    label->setText(text);
    label->setWordWrap(true);
    return label;
}

void setSelected(QPushButton *button, bool selected)
{
    // A style sheet is not applied again when a dynamic property changes, so the button is
    // unpolished and polished to pick up the new look.
    button->setProperty("selected", selected);
    button->style()->unpolish(button);
    button->style()->polish(button);
}

} // namespace

// _product takes over the parameter, so the initialisers after it read the member. That works
// because members are initialised in the order of their declaration: _product has to stay declared
// before _unitLabel and _entry.
SmartNumpadModal::SmartNumpadModal(const Translator &translator, const FormatContext &format,
                                   SmartNumpadProduct product, QWidget *parent)
    : NumpadSheetBody(parent)
    , _translator(translator)
    , _format(format)
    , _product(std::move(product))
    , _unitLabel(unitLabel(_product.unitCode, translator))
    , _entry(_product.unitPrice, _product.availableQuantity, _product.initialQuantity)
{
    setObjectName(QStringLiteral("smartNumpad"));

    auto *grid = new NumpadGrid(this);
    connect(grid, &NumpadGrid::keyTapped, this, &SmartNumpadModal::handleNumpad);
    // The text is fixed here from the available quantity the sheet was given; refresh() switches
    // just its visibility.
    _overstock = warningLabel(
        QStringLiteral("numpadOverstock"),
        translator.trParams(QStringLiteral("pos.overStockNotice"),
                            {{QStringLiteral("count"), formatQty(_product.availableQuantity)},
                             {QStringLiteral("unit"), _unitLabel}}),
        this);
    // The figure comes from the cart's own constant, so the notice follows if that limit changes.
    _lineCap =
        warningLabel(QStringLiteral("numpadLineCap"),
                     translator.trParams(QStringLiteral("pos.maxLineQuantity"),
                                         {{QStringLiteral("max"),
                                           formatNumber(CartProvider::kMaxQuantity, format)}}),
                     this);
    _confirm = new NumpadConfirmButton(this);
    connect(_confirm, &QPushButton::clicked, this, &SmartNumpadModal::handleConfirm);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    column->addWidget(buildHeader());
    column->addWidget(buildModeToggle());
    column->addWidget(buildLiveDisplay());
    column->addWidget(buildPresets());
    column->addWidget(grid);
    column->addWidget(_overstock);
    column->addWidget(_lineCap);
    column->addWidget(_confirm);
    // Has to come after the builders, because refresh() uses the buttons and labels they create.
    refresh();
}

QCoro::Task<std::optional<double>> SmartNumpadModal::show(QWidget *context,
                                                          const Translator &translator,
                                                          const FormatContext &format,
                                                          SmartNumpadProduct product)
{
    auto *modal = new SmartNumpadModal(translator, format, std::move(product));
    // The modal is both sender and context, so the connection ends with it and the captured
    // pointer is not used afterwards.
    connect(modal, &SmartNumpadModal::confirmed, modal,
            [modal](double quantity) { closeNumpadSheet(modal, quantity); });
    const QVariant value = co_await showNumpadSheet(context, modal);
    // Closing without a choice gives an invalid value, which stays distinct from a quantity of
    // zero.
    if (!value.isValid())
        co_return std::nullopt;
    co_return value.toDouble();
}

QWidget *SmartNumpadModal::buildHeader()
{
    // Chosen by the format's language, not through the translator: bn gets the Bengali word, other
    // languages the English one.
    const QString left =
        _format.language == u"bn" ? QStringLiteral("বাকি") : QStringLiteral("left");
    const QString caption = formatMoney(_product.unitPrice, _format) + QStringLiteral(" / ") +
                            _unitLabel + QStringLiteral(" · ") +
                            formatQty(_product.availableQuantity) + u' ' + _unitLabel + u' ' + left;
    return new NumpadSheetHeader(_translator, _product.productName, caption, 1, nullptr, this);
}

QWidget *SmartNumpadModal::buildModeToggle()
{
    auto *toggle = new QFrame(this);
    toggle->setObjectName(QStringLiteral("numpadModeToggle"));
    _byQty = new QPushButton(_translator.tr(QStringLiteral("pos.byQty")), toggle);
    _byQty->setObjectName(QStringLiteral("numpadModeQty"));
    _byAmount = new QPushButton(
        _translator.trParams(QStringLiteral("pos.byAmount"),
                             {{QStringLiteral("symbol"), currencySymbol(_format.currency)}}),
        toggle);
    _byAmount->setObjectName(QStringLiteral("numpadModeAmount"));
    auto *row = new QHBoxLayout(toggle);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    for (QPushButton *button : {_byQty, _byAmount}) {
        button->setProperty("numpadMode", true);
        // A click leaves the keyboard focus where it was instead of moving it to the button; the
        // clear button and the chips do the same.
        button->setFocusPolicy(Qt::NoFocus);
        row->addWidget(button, 1);
    }
    connect(_byQty, &QPushButton::clicked, this, [this] { selectMode(NumpadInputMode::qty); });
    connect(_byAmount, &QPushButton::clicked, this,
            [this] { selectMode(NumpadInputMode::amount); });
    return toggle;
}

QWidget *SmartNumpadModal::buildLiveDisplay()
{
    auto *display = new QFrame(this);
    display->setObjectName(QStringLiteral("numpadLiveDisplay"));
    _figure = plainLabel({}, QStringLiteral("numpadFigure"), display);
    _figureUnit = plainLabel({}, QStringLiteral("numpadFigureUnit"), display);
    _preview = plainLabel({}, QStringLiteral("numpadPreview"), display);
    _clear = new QPushButton(display);
    _clear->setObjectName(QStringLiteral("numpadClear"));
    _clear->setFocusPolicy(Qt::NoFocus);
    _clear->setFixedSize(kNumpadClearSize, kNumpadClearSize);
    _clear->setIcon(glyphIcon(AppIcons::close, QColor(AppColors::muted), kClearIconSize));
    _clear->setIconSize(QSize(kClearIconSize, kClearIconSize));
    _clear->setToolTip(_translator.tr(QStringLiteral("payment.clearAmount")));
    // Sent through handleNumpad() like a pad key, so the entry is changed and the widgets
    // refreshed along the same path.
    connect(_clear, &QPushButton::clicked, this, [this] { handleNumpad(NumpadKeys::clear); });

    auto *valueRow = new QHBoxLayout;
    valueRow->setSpacing(6);
    valueRow->addWidget(_figure, 0, Qt::AlignBaseline);
    valueRow->addWidget(_figureUnit, 0, Qt::AlignBaseline);
    valueRow->addStretch();
    auto *values = new QVBoxLayout;
    values->setSpacing(2);
    values->addLayout(valueRow);
    values->addWidget(_preview);
    auto *row = new QHBoxLayout(display);
    row->setContentsMargins(16, 10, 12, 10);
    row->addLayout(values, 1);
    row->addWidget(_clear, 0, Qt::AlignVCenter);
    return display;
}

QWidget *SmartNumpadModal::buildPresets()
{
    auto *presets = new QWidget(this);
    QLabel *heading = plainLabel({}, QStringLiteral("numpadPresetsHeading"), presets);
    // The wording tells editing from adding, but a chip's value is emitted unchanged either way,
    // and applying it is left to the caller.
    heading->setText(_translator.tr(isEdit() ? QStringLiteral("pos.quickAmountsSet")
                                             : QStringLiteral("pos.quickAmountsAdd")));
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("numpadPresetChips"));
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    const QList<NumpadPreset> list = numpadPresets(_product.unitCode, _translator);
    for (qsizetype index = 0; index < list.size(); ++index) {
        auto *chip = new QPushButton(list[index].label, chips);
        chip->setObjectName(QStringLiteral("numpadPreset%1").arg(index));
        chip->setProperty("numpadChip", true);
        chip->setFocusPolicy(Qt::NoFocus);
        // Copied out because the lambda outlives the local list.
        const double value = list[index].value;
        connect(chip, &QPushButton::clicked, this, [this, value] { selectPreset(value); });
        chipRow->addWidget(chip);
    }
    chipRow->addStretch();
    auto *scroll = new QScrollArea(presets);
    scroll->setObjectName(QStringLiteral("numpadPresetScroll"));
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll->setWidget(chips);
    // Measured after the chips are in their layout, since the hint is worked out from them.
    scroll->setFixedHeight(chips->sizeHint().height());
    auto *column = new QVBoxLayout(presets);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(heading);
    column->addWidget(scroll);
    return presets;
}

void SmartNumpadModal::handleNumpad(const QString &key)
{
    _entry.handleNumpad(key);
    refresh();
}

void SmartNumpadModal::selectMode(NumpadInputMode mode)
{
    _entry.selectMode(mode);
    refresh();
}

void SmartNumpadModal::selectPreset(double quantity)
{
    // A chip confirms at once with its own value; the typed text and the mode play no part. Zero
    // or less is ignored.
    if (quantity > 0)
        Q_EMIT confirmed(quantity);
}

void SmartNumpadModal::handleConfirm()
{
    // In amount mode this is the quantity worked out from the money, so the receiver does not need
    // to know the mode.
    if (_entry.isValid())
        Q_EMIT confirmed(_entry.calculatedQty());
}

void SmartNumpadModal::refresh()
{
    const bool amountMode = _entry.mode() == NumpadInputMode::amount;
    setSelected(_byQty, !amountMode);
    setSelected(_byAmount, amountMode);
    showTypedFigure(_figure, _entry.typed());
    _figureUnit->setText(amountMode ? currencySymbol(_format.currency) : _unitLabel);
    // Shows the other side of what is typed: in amount mode the quantity with three decimals, so
    // 2.5 reads 2.500, and in quantity mode the money.
    const QString preview =
        amountMode ? QString::number(_entry.calculatedQty(), 'f', 3) + u' ' + _unitLabel
                   : formatMoney(_entry.calculatedAmount(), _format);
    _preview->setText(QStringLiteral("≈ ") + preview);
    // With nothing typed there is nothing to clear, so the button is hidden.
    _clear->setVisible(!_entry.typed().isEmpty());
    // The two notices are set independently of each other; the confirm button below follows
    // isValid() alone.
    _overstock->setVisible(_entry.exceedsStock());
    _lineCap->setVisible(_entry.lineCapHit());
    const bool valid = _entry.isValid();
    QString label = _translator.tr(isEdit() ? QStringLiteral("pos.updateAmountBtn")
                                            : QStringLiteral("pos.addToCartBtn"));
    // The label carries the money in both modes, while confirming emits the quantity.
    if (valid)
        label += QStringLiteral(" · ") + formatMoney(_entry.calculatedAmount(), _format);
    _confirm->setText(label);
    _confirm->setEnabled(valid);
}

} // namespace corvanta
