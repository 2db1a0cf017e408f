/*
 * Builds the form for a new or existing product and keeps its values in _data while the user
 * types. The constructor creates the sections in turn; their inputs write changes into _data
 * through signals, and the show methods bring the dependent labels, switches and chips in line.
 * submit checks the fields registered through requireFilled and then emits submitted with _data,
 * leaving the saving to the receiver. Once the fields exist, the constructor takes a snapshot, and
 * isDirty compares the present state with it.
 */
#include "features/products/widgets/product_form.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/keyboard/page_action_binding.h"
#include "core/providers/auth_provider.h"
#include "core/shop/margin.h"
#include "core/shop/money_format.h"
#include "core/shop/stock_rules.h"
#include "core/shop/units.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/dirty_form_guard.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/flow_layout.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/margin_lines.h"
#include "core/widgets/mini_track.h"
#include "core/widgets/price_input.h"
#include "core/widgets/tap_card.h"
#include "features/products/widgets/auto_gen_switch.h"
#include "features/products/widgets/unit_picker.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QSpacerItem>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace corvanta {

namespace {

// Counts QString characters, in the field's maximum length and in the counter beside its label
// alike.
constexpr int kNameLimit = 60;

// The validator is made with the field as its parent and so is deleted with it. The field itself
// has no parent until it is put into a layout.
QLineEdit *numberField(const QString &objectName, const QString &text, const QString &hint,
                       QValidator *(*filter)(QObject *))
{
    auto *field = new QLineEdit(text);
    field->setObjectName(objectName);
    field->setPlaceholderText(hint);
    field->setValidator(filter(field));
    field->setMinimumHeight(48);
    return field;
}

QValidator *wholeNumbers(QObject *parent)
{
    return decimalValidator(0, parent);
}

QValidator *decimalNumbers(QObject *parent)
{
    return patternValidator(QString::fromLatin1(kDecimalPattern), PatternMiss::refuse, parent);
}

// The scroll area the widget is shown in, if any.
QScrollArea *scrollAreaOf(QWidget *widget)
{
    // Starts at the parent, so the widget itself does not count, and stops at the nearest scroll
    // area above it.
    for (QWidget *up = widget->parentWidget(); up; up = up->parentWidget()) {
        if (auto *scroll = qobject_cast<QScrollArea *>(up))
            return scroll;
    }
    return nullptr;
}

// Zero becomes an empty text, so the field shows its placeholder instead of a 0 that has to be
// typed over.
QString quantityText(double value)
{
    return value == 0 ? QString() : PriceInput::startText(value);
}

} // namespace

// The order matters: the sections create the labels and fields that showMargin and snapshot use,
// so both come after them. Widgets made without a parent are taken over by the layout they are
// added to.
ProductForm::ProductForm(AppContext &app, ProductFormData initial, Options options, QWidget *parent)
    : QWidget(parent)
    , _app(app)
    , _options(std::move(options))
    , _data(std::move(initial))
{
    setObjectName(QStringLiteral("productForm"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    _error = new QLabel;
    _error->setObjectName(QStringLiteral("productFormError"));
    _error->setTextFormat(Qt::PlainText);
    _error->setProperty("tone", QStringLiteral("error"));
    _error->hide();
    column->addWidget(_error);
    column->addWidget(barcodeSection());
    column->addWidget(generalSection());
    column->addWidget(pricingSection());
    column->addWidget(inventorySection());
    // Null when the shop has no tax switched on. The form then has no such section, and
    // _data.taxRate stays as it came.
    if (QWidget *tax = taxSection())
        column->addWidget(tax);
    column->addWidget(actionBar());
    // Fills in the margin for the prices the form starts with; later changes arrive through the
    // price inputs.
    showMargin();
    // Reads the texts of the fields, so it has to wait until they are built and hold their
    // starting values.
    _pristine = snapshot();
    // Owned by the form as its parent. It is handed a question to ask rather than a state, so the
    // inputs need not report their changes to it.
    new DirtyFormGuard(this, [this] { return isDirty(); });
    // Runs the same submit as the button but not through it, so a disabled button does not hold it
    // back; _submitting does.
    new PageActionBinding({{PageActionKind::save, [this] { submit(); }}}, this);
}

// Makes the frame a section starts from: icon, title and subtitle, with `trailing` at the far end.
// The sections cast the frame's layout back to QVBoxLayout to add their content, so its type must
// not change without them.
QWidget *ProductForm::card(const SectionLook &look, const QString &title, const QString &subtitle,
                           QWidget *trailing)
{
    auto *frame = new QFrame;
    frame->setProperty("card", true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(12);
    // Remembered so that fitToWidth can change the margins of the cards later.
    _sectionColumns.append(column);
    auto *head = new QHBoxLayout;
    head->setSpacing(12);
    auto *icon = new IconView(look.icon, 18, QColor(look.accent));
    QColor tint(look.accent);
    tint.setAlpha(30);
    icon->setBadge({tint, 36, 10});
    icon->setObjectName(QStringLiteral("productSectionIcon"));
    head->addWidget(icon, 0, Qt::AlignTop);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(2);
    auto *titleLabel = new QLabel(title);
    titleLabel->setTextFormat(Qt::PlainText);
    titleLabel->setProperty("textStyle", QStringLiteral("titleMedium"));
    heading->addWidget(titleLabel);
    auto *subtitleLabel = new ElidedLabel(subtitle);
    subtitleLabel->setObjectName(QStringLiteral("productSectionSubtitle"));
    subtitleLabel->setProperty("muted", true);
    heading->addWidget(subtitleLabel);
    // The stretch gives the heading the free width and pushes `trailing` to the end of the line.
    head->addLayout(heading, 1);
    if (trailing)
        head->addWidget(trailing, 0, Qt::AlignTop);
    column->addLayout(head);
    return frame;
}

QLabel *ProductForm::hint(const QString &key)
{
    auto *label = new QLabel(_app.translator->tr(key));
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setProperty("formHint", true);
    return label;
}

// Translates the key and puts it in capitals, then leaves the building to labelledText, which
// taxSection calls directly with a text it has put together itself.
QWidget *ProductForm::labelled(const QString &labelKey, QWidget *field, bool required,
                               QWidget *trailing)
{
    return labelledText(_app.translator->tr(labelKey).toUpper(), field, required, trailing);
}

// Puts the label, with `trailing` at the end of its line, above the field. The box keeps its
// vertical layout, to which requireFilled later adds a message and inventorySection a hint, so
// both land under the field.
QWidget *ProductForm::labelledText(const QString &text, QWidget *field, bool required,
                                   QWidget *trailing)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    // The text may hold the shop's own words (its tax label): shown as they stand.
    QString html = text.toHtmlEscaped();
    if (required)
        html += QStringLiteral("<span style=\"color:%1\"> *</span>")
                    .arg(QColor(AppColors::error).name());
    auto *label = new QLabel(html);
    // Rich text is needed for the star's colour, and it is why the words had to be escaped: a
    // label such as A<B would otherwise be read as markup.
    label->setTextFormat(Qt::RichText);
    label->setProperty("textStyle", QStringLiteral("bodySmall"));
    label->setProperty("muted", true);
    if (trailing) {
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(label, 1);
        row->addWidget(trailing);
        column->addLayout(row);
    } else {
        column->addWidget(label);
    }
    column->addWidget(field);
    return box;
}

// Takes one of three shapes: the barcode manager from the options, a read-only field for a product
// being edited, or the full input with scan button and generator switch. The first creates no
// _barcode and the first two no _scanBarcode, so code reached in any shape has to test them.
QWidget *ProductForm::barcodeSection()
{
    const Translator &translator = *_app.translator;
    QLabel *badge = nullptr;
    if (_options.hasCustomBarcode) {
        badge = new QLabel(translator.tr(QStringLiteral("barcode.customBadge")).toUpper());
        badge->setObjectName(QStringLiteral("productCustomBadge"));
        badge->setTextFormat(Qt::PlainText);
        badge->setProperty("barcodeTag", QStringLiteral("custom"));
    }
    QWidget *section = card({AppIcons::qrCode, AppColors::primary},
                            translator.tr(QStringLiteral("product.barcode")),
                            translator.tr(QStringLiteral("product.barcodesHint")), badge);
    auto *column = static_cast<QVBoxLayout *>(section->layout());
    // Returning here leaves the form without a barcode field, which snapshot takes as the sign to
    // drop the barcode from the comparison.
    if (_options.barcodeManager) {
        column->addWidget(_options.barcodeManager);
        return section;
    }
    _barcode = new QLineEdit(_data.barcode);
    _barcode->setObjectName(QStringLiteral("productBarcode"));
    _barcode->setMinimumHeight(48);
    _barcode->setPlaceholderText(_app.translator->tr(QStringLiteral("product.barcodePlaceholder")));
    if (_options.isEdit) {
        // A saved product's barcodes change through their own requests, not this form.
        _barcode->setReadOnly(true);
        column->addWidget(_barcode);
        return section;
    }
    _autoGenerate = new AutoGenSwitch(_app.translator->tr(QStringLiteral("barcode.autoGenerate")));
    _autoGenerate->setObjectName(QStringLiteral("productAutoGenerate"));
    // Set before toggled is connected, so the starting state does not run the handler and clear
    // the field; showAutoGenerate applies it at the end of this method.
    _autoGenerate->setChecked(_data.isCustomBarcode);
    // A barcode already generated for this product stays generated.
    _autoGenerate->setLocked(_options.hasCustomBarcode);
    connect(_barcode, &QLineEdit::textChanged, this,
            [this](const QString &text) { _data.barcode = text; });
    // Switching on clears the field, and through textChanged that empties _data.barcode too, so a
    // code typed before is not submitted beside the flag. Switching off gives back an empty field,
    // not the earlier code.
    connect(_autoGenerate, &AutoGenSwitch::toggled, this, [this](bool on) {
        _data.isCustomBarcode = on;
        if (on)
            _barcode->clear();
        showAutoGenerate();
    });
    _scanBarcode = new QToolButton;
    _scanBarcode->setObjectName(QStringLiteral("productScanBarcode"));
    _scanBarcode->setToolTip(_app.translator->tr(QStringLiteral("barcode.scan")));
    _scanBarcode->setAccessibleName(_scanBarcode->toolTip());
    _scanBarcode->setIcon(
        IconView::toIcon(AppIcons::qrCodeScanner, 20, QColor(AppColors::primary)));
    _scanBarcode->setFixedSize(40, 40);
    _scanBarcode->setCursor(Qt::PointingHandCursor);
    connect(_scanBarcode, &QToolButton::clicked, this, [this] {
        // A copy is called, so the callback may replace itself through setOnScanBarcode without
        // destroying the function that is running.
        const auto scan = _options.onScanBarcode;
        if (scan)
            scan();
    });
    auto *field = new QWidget;
    auto *fieldRow = new QHBoxLayout(field);
    fieldRow->setContentsMargins(0, 0, 0, 0);
    fieldRow->setSpacing(8);
    fieldRow->addWidget(_barcode, 1);
    fieldRow->addWidget(_scanBarcode);
    column->addWidget(labelled(QStringLiteral("product.barcode"), field, false, _autoGenerate));
    column->addWidget(hint(QStringLiteral("product.barcodeOptionalHint")));
    // Sets the state of both the field and the scan button, hence after the two are made.
    showAutoGenerate();
    return section;
}

// May be called at any time after construction. An empty function hides the button, and in a shape
// without a scan button the function is just stored.
void ProductForm::setOnScanBarcode(std::function<void()> onScanBarcode)
{
    _options.onScanBarcode = std::move(onScanBarcode);
    showScanButton();
}

void ProductForm::showAutoGenerate()
{
    // A generated code takes no typing: the field stands empty with a dash.
    _barcode->setEnabled(!_data.isCustomBarcode);
    // The placeholder has to be set in both directions, or the dash would remain after the switch
    // is turned off again.
    _barcode->setPlaceholderText(
        _data.isCustomBarcode ? QStringLiteral("—")
                              : _app.translator->tr(QStringLiteral("product.barcodePlaceholder")));
    showScanButton();
}

void ProductForm::showScanButton()
{
    // The button exists for a new product alone. It needs a callback to run, and a generated code
    // leaves nothing to scan.
    if (_scanBarcode)
        _scanBarcode->setVisible(_options.onScanBarcode && !_data.isCustomBarcode);
}

QWidget *ProductForm::generalSection()
{
    QWidget *section = card({AppIcons::info, AppColors::sky600},
                            _app.translator->tr(QStringLiteral("product.generalInfo")),
                            _app.translator->tr(QStringLiteral("product.sectionBasicsSubtitle")));
    _name = new QLineEdit(_data.name);
    _name->setObjectName(QStringLiteral("productName"));
    _name->setMaxLength(kNameLimit);
    _name->setMinimumHeight(48);
    _name->setPlaceholderText(_app.translator->tr(QStringLiteral("product.namePlaceholder")));
    _nameCount = new QLabel;
    _nameCount->setProperty("muted", true);
    // Run once for the starting name and again after each change, giving for example 12/60.
    auto count = [this] {
        _nameCount->setText(QStringLiteral("%1/%2").arg(_name->text().size()).arg(kNameLimit));
    };
    count();
    // Connected before requireFilled connects to the same signal. Qt calls slots in the order of
    // their connection, so _data.name is already up to date when the required check reads it.
    connect(_name, &QLineEdit::textChanged, this, [this, count](const QString &text) {
        _data.name = text;
        count();
    });
    QWidget *box = labelled(QStringLiteral("product.name"), _name, true, _nameCount);
    // A name of blanks counts as missing, but trimming is for this check alone: _data.name keeps
    // the text as typed.
    requireFilled(box, _name, QStringLiteral("product.name"),
                  [this] { return !_data.name.trimmed().isEmpty(); });
    static_cast<QVBoxLayout *>(section->layout())->addWidget(box);
    return section;
}

QWidget *ProductForm::pricingSection()
{
    // Made before the card, which takes it as the widget at the end of its head. It stays without
    // text until showMargin runs at the end of the constructor.
    _margin = new QLabel;
    _margin->setObjectName(QStringLiteral("productMargin"));
    QWidget *section =
        card({AppIcons::payments, AppColors::emerald600},
             _app.translator->tr(QStringLiteral("product.pricing")),
             _app.translator->tr(QStringLiteral("product.sectionPricingSubtitle")), _margin);
    const QString symbol = currencySymbol(_app.format->currency);
    _cost = new PriceInput(symbol, _data.costPrice, false);
    _cost->field()->setObjectName(QStringLiteral("productCost"));
    _selling = new PriceInput(symbol, _data.sellingPrice, true);
    _selling->field()->setObjectName(QStringLiteral("productSelling"));
    // Either price changes the margin, so both handlers store their value first and then have
    // showMargin work it out from _data.
    connect(_cost, &PriceInput::valueChanged, this, [this](double value) {
        _data.costPrice = value;
        showMargin();
    });
    connect(_selling, &PriceInput::valueChanged, this, [this](double value) {
        _data.sellingPrice = value;
        showMargin();
    });
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    row->addWidget(labelled(QStringLiteral("product.costPrice"), _cost, true), 1, Qt::AlignTop);
    // A product left without a selling price would be sold for nothing; a price of 0 typed on
    // purpose is taken.
    QWidget *selling = labelled(QStringLiteral("product.sellingPrice"), _selling, true);
    // Asks the input itself, because a value of 0 in _data could not tell an empty field from a
    // typed 0.
    requireFilled(selling, _selling->field(), QStringLiteral("product.sellingPrice"),
                  [this] { return _selling->hasAmount(); });
    row->addWidget(selling, 1, Qt::AlignTop);
    auto *column = static_cast<QVBoxLayout *>(section->layout());
    column->addLayout(row);
    _marginLine = new QLabel;
    _marginLine->setObjectName(QStringLiteral("productMarginLine"));
    _marginLine->setTextFormat(Qt::RichText);
    _marginLine->setWordWrap(true);
    column->addWidget(_marginLine);
    return section;
}

// Shows the margin twice: as a badge in the section's head and as a line under the prices. Without
// a result both are hidden and keep their old text; at zero the badge stays and the line is
// hidden.
void ProductForm::showMargin()
{
    const std::optional<Margin> margin = computeMargin(_data.costPrice, _data.sellingPrice);
    _margin->setVisible(margin.has_value());
    _marginLine->setVisible(margin && !margin->isZero);
    if (!margin)
        return;
    // A loss keeps its minus sign when it rounds to zero.
    const QString sign = margin->isLoss ? QStringLiteral("-") : QStringLiteral("+");
    // The sign comes from isLoss and the number is made positive, so a loss of 0.3 percent reads
    // -0%, a gain of 12.6 percent +13% and a zero margin a bare 0%.
    _margin->setText(margin->isZero
                         ? QStringLiteral("0%")
                         : sign + QString::number(std::lround(std::abs(margin->percent))) +
                               QLatin1Char('%'));
    setStyleState(_margin, "tone",
                  margin->isLoss   ? QStringLiteral("loss")
                  : margin->isZero ? QStringLiteral("even")
                                   : QStringLiteral("gain"));
    // A loss gets a warning without an amount, a gain the profit per unit. A zero margin also
    // takes the second branch, but its line was hidden above.
    if (margin->isLoss) {
        _marginLine->setText(
            lossLineHtml(_app.translator->tr(QStringLiteral("product.negativeMargin"))));
    } else {
        // Two decimals with the symbol in front, so a profit of 2.5 is written as 2.50 after it.
        const QString amount =
            currencySymbol(_app.format->currency) + QString::number(margin->profit, 'f', 2);
        // A small green rising mark leads the line.
        const QString mark = QStringLiteral("<span style=\"font-family:'%1'; color:%2\">%3</span>"
                                            "&nbsp;&nbsp;")
                                 .arg(AppFonts::iconFamily(), QColor(AppColors::inStock).name(),
                                      QString(QChar(AppIcons::trendingUp)));
        _marginLine->setText(
            mark +
            profitLineHtml(_app.translator->tr(QStringLiteral("product.profitPerUnit")), amount));
    }
}

// Stock works differently in the two modes. For a new product the field is an input that writes
// _data.stock; for an existing one it is a text to read, and _data.stock stays as it came.
QWidget *ProductForm::inventorySection()
{
    QWidget *section = card({AppIcons::inventory2, AppColors::amber},
                            _app.translator->tr(QStringLiteral("product.inventoryAndStock")),
                            _app.translator->tr(QStringLiteral("product.sectionStockSubtitle")));
    auto *column = static_cast<QVBoxLayout *>(section->layout());
    auto *row = new QHBoxLayout;
    row->setSpacing(16);
    // Opening stock takes a point in any unit: a shop may start with half a box.
    _stock = numberField(QStringLiteral("productStock"), quantityText(_data.stock),
                         QStringLiteral("0"), decimalNumbers);
    if (_options.isEdit) {
        // Stock changes only through stock adjustments, which keep a record of why.
        _stock->setText(formatStock(_data.unit, _data.stock) + QLatin1Char(' ') +
                        _app.translator->tr(QStringLiteral("unit.") + _data.unit));
        _stock->setReadOnly(true);
    }
    // In edit mode the text is an amount with its unit, not input, so it must not be read back
    // into _data.stock.
    connect(_stock, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!_options.isEdit)
            _data.stock = decimalValue(text);
    });
    _threshold =
        numberField(QStringLiteral("productThreshold"),
                    _data.lowStockThreshold ? QString::number(_data.lowStockThreshold) : QString(),
                    QStringLiteral("1"), wholeNumbers);
    // An emptied field stores 0, since toLongLong gives 0 for a text that is not a number. That
    // matches the start, where a threshold of 0 is shown as an empty field.
    connect(_threshold, &QLineEdit::textChanged, this,
            [this](const QString &text) { _data.lowStockThreshold = text.toLongLong(); });
    QWidget *stock = labelled(_options.isEdit ? QStringLiteral("inventory.currentStock")
                                              : QStringLiteral("product.initialStock"),
                              _stock);
    if (_options.isEdit)
        stock->layout()->addWidget(hint(QStringLiteral("product.stockReadonlyHint")));
    row->addWidget(stock, 1, Qt::AlignTop);
    row->addWidget(labelled(QStringLiteral("product.lowStockThreshold"), _threshold), 1,
                   Qt::AlignTop);
    column->addLayout(row);
    _unit = new UnitPicker(*_app.translator, _data.unit);
    connect(_unit, &UnitPicker::unitSelected, this, &ProductForm::selectUnit);
    column->addWidget(labelled(QStringLiteral("product.unit"), _unit));
    column->addWidget(looseGoodRow());
    // Needs the row that looseGoodRow has just made, and hides it again when the starting unit
    // cannot be divided.
    showLooseHint();
    return section;
}

// A tap on the row and one on the switch both end in the toggled signal, whose handler is the one
// place that writes _data.isLooseGood and updates the look.
QWidget *ProductForm::looseGoodRow()
{
    _loose = new TrackSwitch(QSize(44, 24), 20);
    _loose->setObjectName(QStringLiteral("productLoose"));
    _loose->setAccessibleName(_app.translator->tr(QStringLiteral("product.isLooseGood")));
    // Set before toggled is connected, so no handler runs for it; the call of showLooseState below
    // draws the starting state.
    _loose->setChecked(_data.isLooseGood);
    // A tap anywhere on the row turns the switch over.
    _looseRow = new TapCard([this] { _loose->toggle(); });
    _looseRow->setObjectName(QStringLiteral("productLooseRow"));
    _looseRow->setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(_looseRow);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(12);
    _looseIcon = new IconView(AppIcons::shoppingBasket, 20, QColor(AppColors::muted));
    row->addWidget(_looseIcon, 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(_app.translator->tr(QStringLiteral("product.isLooseGood")));
    title->setObjectName(QStringLiteral("productLooseTitle"));
    title->setTextFormat(Qt::PlainText);
    texts->addWidget(title);
    _looseHint = new QLabel;
    _looseHint->setObjectName(QStringLiteral("productLooseHint"));
    _looseHint->setTextFormat(Qt::PlainText);
    _looseHint->setWordWrap(true);
    _looseHint->setProperty("formHint", true);
    texts->addWidget(_looseHint);
    row->addLayout(texts, 1);
    row->addWidget(_loose, 0, Qt::AlignVCenter);
    connect(_loose, &QAbstractButton::toggled, this, [this](bool on) {
        _data.isLooseGood = on;
        showLooseState();
    });
    showLooseState();
    return _looseRow;
}

// Takes the state from the switch and carries it to the icon, the tile behind it and the style of
// the whole row.
void ProductForm::showLooseState()
{
    const bool on = _loose->isChecked();
    _looseIcon->setColour(QColor(on ? AppColors::primary : AppColors::muted));
    QColor tile(on ? AppColors::primary : AppColors::muted);
    tile.setAlpha(on ? 30 : 20);
    _looseIcon->setBadge({tile, 40, 10});
    setStyleState(_looseRow, "on", on);
}

// Ties the row to the unit: shown with a hint for a divisible one, hidden for the others and for a
// code that unitByCode does not find. The switch is not touched here, so a product's saved setting
// survives the building of the form.
void ProductForm::showLooseHint()
{
    const Unit *unit = unitByCode(_data.unit);
    const bool divisible = unit && unit->divisible;
    _looseRow->setVisible(divisible);
    if (!divisible)
        return;
    // Wording, sample amount and unit name all follow from the unit, so the hint has to be rebuilt
    // whenever the unit changes.
    _looseHint->setText(_app.translator->trParams(
        looseHintKey(*unit),
        {{QStringLiteral("amount"), formatNumber(looseHintAmount(*unit), *_app.format)},
         {QStringLiteral("unit"), _app.translator->tr(QStringLiteral("unit.") + unit->code)}}));
}

// A new unit resets the switch: on for a divisible unit, off for the others. Switching off matters
// because the row is then hidden, and a setting left on could no longer be seen or changed.
void ProductForm::selectUnit(const QString &unit)
{
    // Picking the current unit again must not undo a switch the user has set by hand.
    if (unit == _data.unit)
        return;
    _data.unit = unit;
    _unit->setUnit(unit);
    // When this changes the state, the toggled handler carries it into _data.isLooseGood;
    // otherwise both already agree.
    _loose->setChecked(isDivisibleUnit(unit));
    showLooseHint();
}

// Offers the shop default and the shop's rates as chips and any other rate in a field. Both ways
// write _data.taxRate, where no value stands for the shop default.
QWidget *ProductForm::taxSection()
{
    const std::optional<UserInfo> &user = _app.auth->user();
    // The order of the tests matters: each one makes sure that what the next reads is there.
    if (!user || !user->organizationTax || !user->organizationTax->enabled)
        return nullptr;
    const ShopTaxSettings &tax = *user->organizationTax;
    QWidget *section = card({AppIcons::percent, AppColors::teal}, tax.label,
                            _app.translator->tr(QStringLiteral("product.sectionTaxSubtitle")));
    auto *column = static_cast<QVBoxLayout *>(section->layout());
    auto *chips = new QWidget;
    auto *flow = new FlowLayout(chips, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    const Translator &translator = *_app.translator;
    // Captures by reference because it is used in this method alone. The click handler inside
    // outlives the method and so captures the rate by value.
    auto addChip = [&](const QString &label, std::optional<double> rate) {
        auto *chip = new QPushButton(label);
        chip->setObjectName(rate ? QStringLiteral("productTaxRate_") + PriceInput::startText(*rate)
                                 : QStringLiteral("productTaxDefault"));
        chip->setCheckable(true);
        chip->setProperty("variant", QStringLiteral("taxChip"));
        // An invalid QVariant leaves the property unset, and showTaxChips takes that as the mark
        // of the shop default chip.
        chip->setProperty("rate", rate ? QVariant(*rate) : QVariant());
        // Setting the text from code does not emit textEdited, so typeTaxRate does not run in
        // return. showTaxChips is needed even for the chip already chosen: a checkable button
        // turns itself over on a click and would go dark.
        connect(chip, &QPushButton::clicked, this, [this, rate] {
            _data.taxRate = rate;
            _taxRate->setText(rate ? PriceInput::startText(*rate) : QString());
            showTaxChips();
        });
        flow->addWidget(chip);
        _taxChips << chip;
    };
    addChip(translator.trParams(
                QStringLiteral("product.taxRateShopDefault"),
                {{QStringLiteral("rate"), formatNumber(tax.defaultRate, *_app.format)}}),
            std::nullopt);
    for (double rate : tax.rates)
        addChip(formatNumber(rate, *_app.format) + QLatin1Char('%'), rate);
    // Made after the chips whose click handlers write to it, which works because they run on a
    // click, long after this method has returned.
    _taxRate = numberField(QStringLiteral("productTaxCustom"),
                           _data.taxRate ? PriceInput::startText(*_data.taxRate) : QString(),
                           translator.tr(QStringLiteral("product.taxRateCustom")), decimalNumbers);
    connect(_taxRate, &QLineEdit::textEdited, this, &ProductForm::typeTaxRate);
    column->addWidget(labelledText(
        translator
            .trParams(QStringLiteral("product.taxRate"), {{QStringLiteral("label"), tax.label}})
            .toUpper(),
        chips));
    column->addWidget(_taxRate);
    showTaxChips();
    return section;
}

// A typed 7.5 is stored as 7.5 and 150 as 100. A text that gives no number, such as one being
// deleted, removes the product's own rate and so lights the shop default chip.
void ProductForm::typeTaxRate(const QString &text)
{
    const std::optional<double> typed = parseDecimal(text);
    // The text stays as typed; a rate above 100 counts as 100.
    if (typed)
        _data.taxRate = std::clamp(*typed, 0.0, 100.0);
    else
        _data.taxRate.reset();
    showTaxChips();
}

// Lights the chip whose rate equals _data.taxRate, or the shop default when there is none. A typed
// rate that equals a chip's lights that chip, and one that matches no chip leaves them all dark.
// setChecked does not emit clicked, so nothing runs back into _data.
void ProductForm::showTaxChips()
{
    for (QPushButton *chip : std::as_const(_taxChips)) {
        const QVariant rate = chip->property("rate");
        chip->setChecked(rate.isValid() ? _data.taxRate && *_data.taxRate == rate.toDouble()
                                        : !_data.taxRate);
    }
}

QWidget *ProductForm::actionBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("productActionBar"));
    _actionRow = new QHBoxLayout(bar);
    _actionRow->setContentsMargins(0, 0, 0, 0);
    // Kept as a member because fitToWidth changes its size policy; the layout owns it once it is
    // added.
    _actionSpacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    _actionRow->addItem(_actionSpacer);
    _cancel = new QPushButton(_app.translator->tr(QStringLiteral("common.cancel")));
    _cancel->setObjectName(QStringLiteral("productCancel"));
    _cancel->setProperty("variant", QStringLiteral("text"));
    connect(_cancel, &QPushButton::clicked, this, &ProductForm::cancelled);
    _save = new BusyButton(_options.submitLabel, BusyLook::spinnerBeforeLabel);
    _save->setObjectName(QStringLiteral("productSave"));
    _save->setMinimumHeight(48);
    _save->setBusyOpacity(0.6);
    connect(_save, &QPushButton::clicked, this, &ProductForm::submit);
    _actionRow->addWidget(_cancel);
    _actionRow->addWidget(_save);
    // Gives the row its first arrangement; resizes before this point found no row and changed
    // nothing.
    fitToWidth();
    return bar;
}

void ProductForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitToWidth();
}

// Switches between a wide row, with cancel and save at its end, and a narrow one, where save alone
// takes the full width. The window's width decides, not the form's: 639 pixels count as narrow,
// 640 do not.
void ProductForm::fitToWidth()
{
    // Guards a call that comes before actionBar has made the row and its buttons, which are used
    // without a test below.
    if (!_actionRow)
        return;
    const bool narrow = window()->width() < 640;
    // The margins are changed when the limit is crossed, not at each step of a resize.
    if (_sectionsNarrow != narrow) {
        _sectionsNarrow = narrow;
        // After the resize has been laid out: margins changed inside it leave rows that other
        // sections resize at the same time short of their buttons.
        QMetaObject::invokeMethod(
            this,
            [this, narrow] {
                // Runs after fitToWidth has returned, so `narrow` is captured by value. With the
                // form as its context object, the call is dropped if the form is gone by then.
                const int inner = narrow ? 16 : 20;
                for (QLayout *column : std::as_const(_sectionColumns))
                    column->setContentsMargins(inner, inner, inner, inner);
            },
            Qt::QueuedConnection);
    }
    _cancel->setVisible(!narrow);
    // An expanding spacer would share the row with an expanding button, whatever its stretch.
    _actionSpacer->changeSize(0, 0, narrow ? QSizePolicy::Fixed : QSizePolicy::Expanding,
                              QSizePolicy::Minimum);
    _save->setSizePolicy(narrow ? QSizePolicy::Expanding : QSizePolicy::Preferred,
                         QSizePolicy::Fixed);
    _actionRow->setContentsMargins(0, narrow ? 16 : 0, 0, narrow ? 16 : 0);
    // Called while the column lays itself out, the row's own request can be lost: the column is
    // told directly that the bar's height changed.
    _actionRow->parentWidget()->updateGeometry();
}

// Puts the data and the raw texts of the fields into one JSON string to compare. The texts catch
// edits that leave the number as it was: a threshold field changed from empty to 0 stores 0 both
// times, but its text differs.
QString ProductForm::snapshot() const
{
    JsonObject state = _data.toJson();
    state.insert(QStringLiteral("stockText"), _stock->text());
    state.insert(QStringLiteral("thresholdText"), _threshold->text());
    if (_barcode)
        state.insert(QStringLiteral("barcodeText"), _barcode->text());
    else
        state.remove(QStringLiteral("barcode")); // kept by the barcode list, not by this form
    state.insert(QStringLiteral("nameText"), _name->text());
    return QString::fromUtf8(toJsonBytes(state));
}

// Compares contents instead of noting edits, so a change that is typed and then taken back leaves
// the form unchanged.
bool ProductForm::isDirty() const
{
    return snapshot() != _pristine;
}

// submit does not call this itself: whoever handles submitted has to, with true for the time of
// the save and false afterwards, or submit stays blocked. The flag is needed beside the disabled
// button because the save action reaches submit without it.
void ProductForm::setSubmitting(bool submitting)
{
    _submitting = submitting;
    _save->setBusy(submitting);
    _save->setEnabled(!submitting);
}

// An empty text hides the label, which is how submit clears an earlier message.
void ProductForm::showError(const QString &text)
{
    _error->setText(text);
    _error->setVisible(!text.isEmpty());
}

// Registers a field that submit must find filled and puts its message, hidden at first, under it.
// `box` must have a layout, as the boxes from labelled do. The order of the calls is the order in
// which submit looks for the first gap: the name, then the selling price.
void ProductForm::requireFilled(QWidget *box, QLineEdit *field, const QString &labelKey,
                                std::function<bool()> filled)
{
    auto *problem = new QLabel(_app.translator->tr(labelKey) + QLatin1Char(' ') +
                               _app.translator->tr(QStringLiteral("validation.required")));
    // Derived from the field's own name, for example productNameProblem, so that name has to be
    // set before this call.
    problem->setObjectName(field->objectName() + QStringLiteral("Problem"));
    problem->setTextFormat(Qt::PlainText);
    problem->setWordWrap(true);
    problem->setProperty("tone", QStringLiteral("error"));
    problem->hide();
    box->layout()->addWidget(problem);
    // Copied into the list and into the handler below; both copies point to the same widgets.
    const RequiredField required{box, field, problem, std::move(filled)};
    _required.append(required);
    // Gone as soon as the field is filled, not only at the next save.
    connect(field, &QLineEdit::textChanged, problem, [required] {
        // isHidden asks about the message itself, whereas isVisible would also be false while a
        // parent is not shown. Emptying a field shows nothing here; that waits for the next
        // submit.
        if (!required.problem->isHidden() && required.filled())
            showProblem(required, false);
    });
}

// Keeps the message and the field's error style in step, both when a gap is found and when it is
// filled.
void ProductForm::showProblem(const RequiredField &required, bool shown)
{
    required.problem->setVisible(shown);
    setStyleState(required.field, "error", shown);
}

// Goes through all registered fields before it decides, so every gap shows at once. With the name
// and the selling price both missing, both messages appear and the name gets the focus. submitted
// is emitted when no gap is left.
void ProductForm::submit()
{
    // A save is under way, and going on would emit the same product a second time.
    if (_submitting)
        return;
    showError(QString());
    // Points into _required, so the list must not change until it has been used below.
    const RequiredField *first = nullptr;
    for (const RequiredField &required : std::as_const(_required)) {
        const bool missing = !required.filled();
        showProblem(required, missing);
        if (missing && !first)
            first = &required;
    }
    if (first) {
        // The message stands at its field, brought into view with the field ready for typing.
        first->field->setFocus(Qt::OtherFocusReason);
        // Outside a scroll area there is nothing to scroll, and the focus has to do.
        if (QScrollArea *scroll = scrollAreaOf(this)) {
            // The messages just shown are not laid out yet. Handling the waiting layout requests
            // now gives the box its new place and height, so that ensureWidgetVisible scrolls far
            // enough to show the message too, with 24 pixels to spare above or below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            scroll->ensureWidgetVisible(first->box, 0, 24);
        }
        return;
    }
    // The form keeps its fields and _data after this, so the user can go on from the same input if
    // the save fails.
    Q_EMIT submitted(_data);
}

} // namespace corvanta
