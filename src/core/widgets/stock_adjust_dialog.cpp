/*
 * Runs a dialog that changes a product's stock, its prices or both, and answers how it ended.
 * show() builds the dialog and waits on result(), which turns the string given to closeWith() into
 * a StockAdjustResult. Edits to the amount and prices reach refresh(), which works out what is on
 * screen anew from _product, the input fields and _saving. save() sends the stock change first and
 * the prices second, taking over the returned product after each, so that the second step starts
 * from what the API last gave back.
 */
#include "core/widgets/stock_adjust_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/shop/margin.h"
#include "core/shop/money_format.h"
#include "core/shop/stock_rules.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_icons.h"
#include "core/theme/style_state.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/busy_button.h"
#include "core/widgets/elided_label.h"
#include "core/widgets/fitting_scroll_area.h"
#include "core/widgets/glyph_icon.h"
#include "core/widgets/icon_view.h"
#include "core/widgets/inventory_painting.h"
#include "core/widgets/margin_lines.h"
#include "core/widgets/price_input.h"
#include "core/widgets/window_size.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <QValidator>

#include <cmath>
#include <functional>

namespace corvanta {

namespace {

const QString kCorrection = QStringLiteral("CORRECTION");
const QString kDamage = QStringLiteral("DAMAGE");
// The dialog's answers as strings: save() gives kSaved, the purchase card gives the prefix with
// the product's id behind it, and Cancel gives an empty string when nothing has been saved.
// result() reads them back.
const QString kSaved = QStringLiteral("saved");
const QString kPurchasePrefix = QStringLiteral("purchase:");
constexpr int kReasonLimit = 255;

// The amount as the stepper leaves it: the shortest text that reads back as the same number, so
// that what is sent is what shows.
QString amountText(double value)
{
    // Zero is written out apart so that negative zero also shows as a plain 0. The f format keeps
    // tiny or huge amounts free of an exponent, which the correction pattern has no room for.
    return value == 0 ? QStringLiteral("0")
                      : QString::number(value, 'f', QLocale::FloatingPointShortest);
}

// A small part of the dialog drawn by a function: the product tile, the status pill.
class AdjustPaintedPart : public QWidget
{
public:
    using Painting = std::function<void(QPainter &, QRect)>;

    AdjustPaintedPart(QSize size, Painting painting) { setPainting(size, std::move(painting)); }

    // The function is kept and run at later paints, so what it captures must outlive the call;
    // callers capture copies. An equal size brings no repaint of its own, hence the update().
    void setPainting(QSize size, Painting painting)
    {
        _painting = std::move(painting);
        setFixedSize(size);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!_painting)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        _painting(painter, rect());
    }

private:
    Painting _painting;
};

// The card that leads to recording a purchase instead: its link stands beside the texts when
// the card is wide enough for both, else under them.
class AdjustPurchaseCard : public QPushButton
{
public:
    // Measured without the padding: a card 448 px wide has 448 - 2 * 14 = 420 left and is the
    // narrowest to show the link beside the texts.
    static constexpr int kSideBySideFrom = 420;
    static constexpr int kPadding = 14;

    // Builds the layout that the size hints and resizeEvent() rely on; until then they fall back
    // to the plain button. Call it once, as a widget takes no second layout.
    void arrange(QLayout *texts, QWidget *link)
    {
        _box = new QBoxLayout(QBoxLayout::LeftToRight, this);
        _box->setContentsMargins(kPadding, 12, kPadding, 12);
        _box->setSpacing(10);
        _box->addLayout(texts, 1);
        _box->addWidget(link, 0, Qt::AlignLeading | Qt::AlignVCenter);
    }

    // A push button sizes itself by its own text and icon and ignores a layout set on it, so
    // without these overrides the card would be too small for its content.
    QSize sizeHint() const override { return _box ? _box->sizeHint() : QPushButton::sizeHint(); }
    QSize minimumSizeHint() const override
    {
        return _box ? _box->minimumSize() : QPushButton::minimumSizeHint();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        // LeftToRight follows the layout direction, so in a right-to-left language the link still
        // ends up after the texts.
        if (_box)
            _box->setDirection(width() - 2 * kPadding >= kSideBySideFrom ? QBoxLayout::LeftToRight
                                                                         : QBoxLayout::TopToBottom);
    }

private:
    QBoxLayout *_box = nullptr;
};

QString statusLabelKey(StockStatus status)
{
    // No default case, so a compiler can point out a status that is added and not handled; until
    // then it gets the in-stock label.
    switch (status) {
    case StockStatus::out:
        return QStringLiteral("inventory.outOfStock");
    case StockStatus::low:
        return QStringLiteral("inventory.lowStockShort");
    case StockStatus::ok:
        break;
    }
    return QStringLiteral("inventory.inStock");
}

} // namespace

// The dialog keeps app by reference, so app must outlive it. product comes by value, as a
// coroutine's reference parameter could dangle once it is suspended.
QCoro::Task<StockAdjustResult> StockAdjustDialog::show(QWidget *context, AppContext &app,
                                                       Product product)
{
    auto *dialog = new StockAdjustDialog(context, app, std::move(product));
    const StockAdjustResult answer = co_await dialog->result();
    co_return answer;
}

// Needs app.api and app.translator to be set. The sections are all built before setType() and
// refresh() run, since those two touch widgets throughout the dialog, from _status in the header
// to _save in the footer.
StockAdjustDialog::StockAdjustDialog(QWidget *context, AppContext &app, Product product)
    : SheetDialog(context, {.dialogFrom = Breakpoints::wide,
                            .dialogMaxWidth = kMaximumWidth,
                            .sheetMaxHeight = kMaximumHeight,
                            .dialogMaxHeight = kMaximumHeight})
    , _app(app)
    , _api(*app.api)
    , _product(std::move(product))
{
    setObjectName(QStringLiteral("stockAdjustDialog"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(buildHeader());
    column->addWidget(hairline());

    // The sections scroll between the header and the footer, which stay in place.
    auto *sections = new QWidget;
    auto *body = new QVBoxLayout(sections);
    body->setContentsMargins(24, 20, 24, 20);
    body->setSpacing(20);
    body->addWidget(buildStockSection());
    body->addWidget(buildPriceSection());
    body->addWidget(buildReasonSection());
    auto *scroll = new FittingScrollArea;
    scroll->setObjectName(QStringLiteral("adjustSections"));
    scroll->setWidget(sections);
    column->addWidget(scroll, 1);

    column->addWidget(hairline());
    column->addWidget(buildFooter());
    setType(kCorrection);
    // Called outright: _amount already reads 0, so the setText() in setType() brings no
    // textChanged and nothing else would fill in the labels.
    refresh();
}

QWidget *StockAdjustDialog::hairline()
{
    auto *line = new QFrame;
    line->setObjectName(QStringLiteral("adjustHairline"));
    line->setFixedHeight(1);
    return line;
}

QLabel *StockAdjustDialog::caption(const QString &key)
{
    auto *label = new QLabel(_app.translator->tr(key).toUpper());
    label->setTextFormat(Qt::PlainText);
    label->setProperty("adjustCaption", true);
    return label;
}

QWidget *StockAdjustDialog::buildHeader()
{
    const Translator &translator = *_app.translator;
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(24, 20, 24, 16);
    row->setSpacing(12);
    const QString sku = _product.sku;
    // The closure owns its copy of the SKU, as it runs at paint time, after buildHeader() has
    // returned.
    row->addWidget(new AdjustPaintedPart(QSize(40, 40),
                                         [sku](QPainter &painter, QRect area) {
                                             paintInventoryThumb(painter, area, sku);
                                         }),
                   0, Qt::AlignTop);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(4);
    auto *name = new ElidedLabel(_product.name);
    name->setObjectName(QStringLiteral("adjustName"));
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    identity->addWidget(name);
    auto *details = new QHBoxLayout;
    details->setSpacing(8);
    auto *skuLabel = new QLabel(sku.isEmpty() ? translator.tr(QStringLiteral("inventory.noSku"))
                                              : sku.toUpper());
    skuLabel->setObjectName(QStringLiteral("adjustSku"));
    skuLabel->setTextFormat(Qt::PlainText);
    skuLabel->setProperty("muted", true);
    details->addWidget(skuLabel);
    // Starts 0 wide because the status and its label are known only in refresh(), which sets the
    // pill's real width.
    _status = new AdjustPaintedPart(QSize(0, 22), {});
    _status->setObjectName(QStringLiteral("adjustStatus"));
    details->addWidget(_status);
    details->addStretch(1);
    identity->addLayout(details);
    row->addLayout(identity, 1);
    return header;
}

QWidget *StockAdjustDialog::buildStockSection()
{
    const Translator &translator = *_app.translator;
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(caption(QStringLiteral("inventory.stockSection")));
    column->addWidget(buildPurchaseCard());

    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(12);
    const auto tile = [&](const QString &key, QLabel *&value, const QString &objectName) {
        auto *frame = new QFrame;
        frame->setProperty("adjustTile", true);
        auto *inside = new QVBoxLayout(frame);
        inside->setContentsMargins(14, 10, 14, 10);
        inside->setSpacing(2);
        inside->addWidget(caption(key));
        value = new QLabel;
        value->setObjectName(objectName);
        value->setTextFormat(Qt::PlainText);
        value->setProperty("adjustTileValue", true);
        inside->addWidget(value);
        tiles->addWidget(frame, 1);
        return frame;
    };
    tile(QStringLiteral("inventory.currentStock"), _current, QStringLiteral("adjustCurrent"));
    _resultingTile = tile(QStringLiteral("inventory.resultingStock"), _resulting,
                          QStringLiteral("adjustResulting"));
    column->addLayout(tiles);

    column->addWidget(caption(QStringLiteral("inventory.adjustTypeLabel")));
    auto *types = new QHBoxLayout;
    _correction = new QPushButton(translator.tr(QStringLiteral("inventory.typeCorrection")));
    _correction->setObjectName(QStringLiteral("adjustCorrection"));
    _damage = new QPushButton(translator.tr(QStringLiteral("inventory.typeDamage")));
    _damage->setObjectName(QStringLiteral("adjustDamage"));
    // The buttons are in no group: setType() keeps one of them checked. It may call setChecked()
    // freely, because clicked comes from a press and not from a change of state.
    for (QPushButton *segment : {_correction, _damage}) {
        segment->setCheckable(true);
        segment->setProperty("variant", QStringLiteral("outlined"));
        types->addWidget(segment, 1);
    }
    connect(_correction, &QPushButton::clicked, this, [this] { setType(kCorrection); });
    connect(_damage, &QPushButton::clicked, this, [this] { setType(kDamage); });
    column->addLayout(types);

    _stepCaption = caption(QStringLiteral("inventory.adjustmentLabel"));
    column->addWidget(_stepCaption);
    auto *stepper = new QHBoxLayout;
    auto *minus = new QPushButton(QStringLiteral("−"));
    minus->setObjectName(QStringLiteral("adjustMinus"));
    auto *plus = new QPushButton(QStringLiteral("+"));
    plus->setObjectName(QStringLiteral("adjustPlus"));
    _amount = new QLineEdit(QStringLiteral("0"));
    _amount->setObjectName(QStringLiteral("adjustAmount"));
    _amount->setAlignment(Qt::AlignCenter);
    connect(minus, &QPushButton::clicked, this, [this] { step(-1); });
    connect(plus, &QPushButton::clicked, this, [this] { step(+1); });
    // textChanged and not textEdited, so that texts set by the stepper or by the reset in save()
    // refresh the dialog as typing does.
    connect(_amount, &QLineEdit::textChanged, this, &StockAdjustDialog::refresh);
    stepper->addWidget(minus);
    stepper->addWidget(_amount, 1);
    stepper->addWidget(plus);
    column->addLayout(stepper);
    _warning = new QLabel;
    _warning->setObjectName(QStringLiteral("adjustWarning"));
    _warning->setWordWrap(true);
    _warning->setProperty("adjustWarning", true);
    column->addWidget(_warning);
    return section;
}

QWidget *StockAdjustDialog::buildPurchaseCard()
{
    const Translator &translator = *_app.translator;
    auto *card = new AdjustPurchaseCard;
    card->setObjectName(QStringLiteral("adjustCreatePurchase"));
    card->setCursor(Qt::PointingHandCursor);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new QLabel(translator.tr(QStringLiteral("inventory.boughtNewStock")));
    title->setObjectName(QStringLiteral("adjustPurchaseTitle"));
    auto *hint = new QLabel(translator.tr(QStringLiteral("inventory.boughtNewStockHint")));
    hint->setWordWrap(true);
    hint->setProperty("muted", true);
    texts->addWidget(title);
    texts->addWidget(hint);
    // The chevron points onward in the reading direction.
    auto *link = new QLabel(translator.tr(QStringLiteral("inventory.createPurchaseCta")) +
                            (isRightToLeft() ? QStringLiteral(" ‹") : QStringLiteral(" ›")));
    link->setObjectName(QStringLiteral("adjustPurchaseLink"));
    // Mouse events pass through the labels to the button beneath, so the whole card acts as one.
    // Plain text stops translated words from being read as markup.
    for (QLabel *label : {title, hint, link}) {
        label->setTextFormat(Qt::PlainText);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    card->arrange(texts, link);
    connect(card, &QPushButton::clicked, this,
            [this] { closeWith(QString(kPurchasePrefix + _product.id)); });
    return card;
}

QWidget *StockAdjustDialog::buildPriceSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *head = new QHBoxLayout;
    head->addWidget(caption(QStringLiteral("inventory.pricingSection")), 1);
    _marginChip = new QFrame;
    _marginChip->setObjectName(QStringLiteral("adjustMarginChip"));
    auto *chip = new QHBoxLayout(_marginChip);
    chip->setContentsMargins(8, 2, 8, 2);
    chip->setSpacing(4);
    _marginIcon = new IconView(AppIcons::trendingUp, 14, QColor(AppColors::emerald700));
    _marginText = new QLabel;
    _marginText->setObjectName(QStringLiteral("adjustMargin"));
    chip->addWidget(_marginIcon);
    chip->addWidget(_marginText);
    head->addWidget(_marginChip);
    column->addLayout(head);

    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    const QString symbol = currencySymbol(_app.format->currency);
    _cost = new PriceInput(symbol, _product.costPrice, false, PatternMiss::empty);
    _cost->field()->setObjectName(QStringLiteral("adjustCost"));
    _selling = new PriceInput(symbol, _product.sellingPrice, true, PatternMiss::empty);
    _selling->field()->setObjectName(QStringLiteral("adjustSelling"));
    connect(_cost, &PriceInput::valueChanged, this, &StockAdjustDialog::refresh);
    connect(_selling, &PriceInput::valueChanged, this, &StockAdjustDialog::refresh);
    for (auto [key, input] : {std::pair{QStringLiteral("product.costPrice"), _cost},
                              std::pair{QStringLiteral("product.sellingPrice"), _selling}}) {
        auto *field = new QVBoxLayout;
        field->setSpacing(6);
        field->addWidget(caption(key));
        field->addWidget(input);
        row->addLayout(field, 1);
    }
    column->addLayout(row);
    _marginLine = new QLabel;
    _marginLine->setObjectName(QStringLiteral("adjustMarginLine"));
    _marginLine->setTextFormat(Qt::RichText);
    _marginLine->setWordWrap(true);
    column->addWidget(_marginLine);
    return section;
}

QWidget *StockAdjustDialog::buildReasonSection()
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(caption(QStringLiteral("inventory.reasonLabel")));
    _reason = new QLineEdit;
    _reason->setObjectName(QStringLiteral("adjustReason"));
    // The field itself stops at 255 characters, and save() only trims, so the reason sent is never
    // longer.
    _reason->setMaxLength(kReasonLimit);
    column->addWidget(_reason);
    return section;
}

QWidget *StockAdjustDialog::buildFooter()
{
    const Translator &translator = *_app.translator;
    auto *footer = new QWidget;
    auto *row = new QHBoxLayout(footer);
    row->setContentsMargins(24, 14, 24, 18);
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("adjustCancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Ignored while a save is under way. After a save that got only halfway it answers kSaved,
        // since the product has changed even though the dialog was cancelled.
        if (!_saving)
            closeWith(_savedAny ? kSaved : QString());
    });
    _save = new BusyButton(QString(), BusyLook::spinnerBeforeLabel);
    _save->setObjectName(QStringLiteral("adjustSave"));
    // The returned task is awaited by nobody, so an exception leaving save() would reach no one;
    // it catches failed requests itself.
    connect(_save, &QPushButton::clicked, this, [this] { save(); });
    row->addWidget(cancel);
    row->addStretch(1);
    row->addWidget(_save);
    return footer;
}

void StockAdjustDialog::setType(const QString &type)
{
    // Set before the early return: a click on the checked segment has just unchecked it, and this
    // checks it again.
    _correction->setChecked(type == kCorrection);
    _damage->setChecked(type == kDamage);
    // Without a validator this is the first call, which has to go through even when _type already
    // has the value.
    if (type == _type && _amount->validator())
        return;
    _type = type;
    // Damage takes no sign. An edit that breaks the pattern empties the field, which reads as 0;
    // the resulting stock of a unit counted whole is rounded, the amount is sent as typed.
    delete _amount->validator();
    _amount->setValidator(patternValidator(type == kCorrection
                                               ? QStringLiteral("^-?\\d*\\.?\\d*$")
                                               : QString::fromLatin1(kDecimalPattern),
                                           PatternMiss::empty, _amount));
    // A correction of -3 cannot stand as a quantity lost, so the amount starts over. _type is set
    // by now, which lets a refresh set off by this text read it by the new type.
    _amount->setText(QStringLiteral("0"));
    const Translator &translator = *_app.translator;
    const bool damage = type == kDamage;
    _stepCaption->setText(translator
                              .tr(damage ? QStringLiteral("inventory.qtyLostLabel")
                                         : QStringLiteral("inventory.adjustmentLabel"))
                              .toUpper());
    _reason->setPlaceholderText(
        translator.tr(damage ? QStringLiteral("inventory.damageReasonPlaceholder")
                             : QStringLiteral("inventory.correctionReasonPlaceholder")));
}

void StockAdjustDialog::step(int direction)
{
    // A step keeps the decimals typed: 1.3 less 1 is 0.3, not the binary sum 0.30000000000000004.
    const QString typed = _amount->text();
    const qsizetype point = typed.indexOf(u'.');
    // Counts the characters after the point: 1.25 gives 4 - 1 - 1 = 2, while 5. and 5 both give 0.
    // Rounding the sum to that count then drops the binary remainder.
    const int decimals = point < 0 ? 0 : int(typed.size() - point - 1);
    double amount = QString::number(decimalValue(typed) + direction, 'f', decimals).toDouble();
    // Stepping down from 0.5 gives -0.5, which a quantity lost cannot be, so it stops at 0.
    if (_type == kDamage)
        amount = std::max(0.0, amount);
    _amount->setText(amountText(amount));
}

double StockAdjustDialog::stockDelta() const
{
    return adjustmentDelta(_type, decimalValue(_amount->text()));
}

double StockAdjustDialog::resultingStock() const
{
    return normalizeStock(_product.unit, _product.stock + stockDelta());
}

bool StockAdjustDialog::canSave() const
{
    // A result of exactly 0 passes, a negative one does not. _saving makes the check fail while a
    // request runs, which also stops a second save().
    return !_saving && hasChanges() && resultingStock() >= 0;
}

bool StockAdjustDialog::hasChanges() const
{
    // Asks the delta and not the resulting stock: an amount that rounding swallows for a unit
    // counted whole still counts as a change.
    return stockDelta() != 0 || pricesChanged();
}

bool StockAdjustDialog::pricesChanged() const
{
    return _cost->value() != _product.costPrice || _selling->value() != _product.sellingPrice;
}

// Reads state and writes only to widgets, so it may be called any number of times once the dialog
// is built; save() calls it again after switching _saving.
void StockAdjustDialog::refresh()
{
    const Translator &translator = *_app.translator;
    const double resulting = resultingStock();
    const QString unit = QLatin1Char(' ') + _product.unit;
    _current->setText(formatStock(_product.unit, _product.stock) + unit);
    _resulting->setText(formatStock(_product.unit, resulting) + unit);
    // Negative is tested first, so a change of -5 on a stock of 3, which gives -2, is marked as
    // negative and not merely as changed.
    const QString tone = resulting < 0       ? QStringLiteral("negative")
                         : stockDelta() != 0 ? QStringLiteral("changed")
                                             : QString();
    setStyleState(_resultingTile, "tone", tone);
    setStyleState(_resulting, "tone", tone);

    const StockStatus status = stockStatusOf(resulting, _product.lowStockThreshold);
    const QString label = translator.tr(statusLabelKey(status));
    // The cast holds because buildHeader() puts an AdjustPaintedPart there. Label, status and
    // direction are captured as they are now; the next refresh() replaces them together with the
    // width.
    static_cast<AdjustPaintedPart *>(_status)->setPainting(
        QSize(statusPillWidth(label), 22),
        [status, label, direction = layoutDirection()](QPainter &painter, QRect area) {
            paintStatusPill(painter,
                            direction == Qt::RightToLeft ? area.topRight() : area.topLeft(),
                            area.height(), status, label, direction);
        });

    // The two conditions are independent, so both lines can show, one under the other; with
    // neither, the label is hidden and takes no room.
    QStringList warnings;
    if (resulting < 0)
        warnings << translator.tr(QStringLiteral("inventory.removeExceedsStock"));
    if (_type == kDamage && _product.stock <= 0)
        warnings << translator.tr(QStringLiteral("inventory.stockAlreadyZero"));
    _warning->setText(warnings.join(QLatin1Char('\n')));
    _warning->setVisible(!warnings.isEmpty());
    setStyleState(_amount, "zero", stockDelta() == 0);

    showMargin();
    // Label and look follow hasChanges(), the enabled state canSave(). With a stock of 3 and a
    // change of -5 the button therefore offers to save but stays disabled.
    const bool changes = hasChanges();
    _save->setText(translator.tr(changes ? QStringLiteral("inventory.saveChanges")
                                         : QStringLiteral("inventory.noChanges")));
    _save->setIcon(changes ? glyphIcon(AppIcons::check, QColor(AppColors::onPrimary), 18)
                           : QIcon());
    _save->setBusy(_saving);
    setStyleState(_save, "adjustSave",
                  changes ? QStringLiteral("changes") : QStringLiteral("none"));
    _save->setEnabled(canSave());
}

void StockAdjustDialog::showMargin()
{
    const Translator &translator = *_app.translator;
    const std::optional<Margin> margin = computeMargin(_cost->value(), _selling->value());
    // Without a margin, chip and line both stay hidden. The line is hidden up front, so that a
    // case that sets no text cannot leave an earlier one in view.
    _marginChip->setVisible(margin.has_value());
    _marginLine->setVisible(false);
    if (!margin)
        return;
    _marginText->setText(QString::number(std::lround(margin->percent)) + QLatin1Char('%'));
    const QString tone = margin->isLoss ? QStringLiteral("loss") : QStringLiteral("gain");
    setStyleState(_marginChip, "tone", tone);
    setStyleState(_marginText, "tone", tone);
    _marginIcon->setVisible(!margin->isLoss);
    // A loss is explained each time, a profit only once a price has been edited; a margin of zero
    // keeps the chip alone. A profit of 2.5 reads as 2.50 behind the currency symbol.
    if (margin->isLoss) {
        _marginLine->setText(lossLineHtml(translator.tr(QStringLiteral("product.negativeMargin"))));
        _marginLine->setVisible(true);
    } else if (!margin->isZero && pricesChanged()) {
        const QString amount =
            currencySymbol(_app.format->currency) + QString::number(margin->profit, 'f', 2);
        _marginLine->setText(
            profitLineHtml(translator.tr(QStringLiteral("product.profitPerUnit")), amount));
        _marginLine->setVisible(true);
    }
}

QCoro::Task<StockAdjustResult> StockAdjustDialog::result()
{
    const QVariant value = co_await ask();
    const QString answer = value.toString();
    // Matches the strings given to closeWith(): purchase:42 loses its 9-character prefix and
    // yields 42. Anything else, an empty answer included, becomes the default result.
    if (answer == kSaved)
        co_return StockAdjustResult{StockAdjustResult::Kind::saved, QString()};
    if (answer.startsWith(kPurchasePrefix))
        co_return StockAdjustResult{StockAdjustResult::Kind::createPurchase,
                                    answer.mid(kPurchasePrefix.size())};
    co_return StockAdjustResult{};
}

QCoro::Task<> StockAdjustDialog::save()
{
    if (!canSave())
        co_return;
    QPointer self(this);
    const Translator &translator = *_app.translator;
    // Toasts go on the parent, since the dialog is closed on success and may be gone by the time a
    // request fails. The QPointer turns null if the parent goes too.
    QPointer<QWidget> toastContext = parentWidget();
    _saving = true;
    setDismissible(false);
    refresh();
    QStringList done;
    const QString reason = _reason->text().trimmed();
    try {
        const double delta = stockDelta();
        if (delta != 0) {
            // Copies in the coroutine's frame, so the request's arguments stay valid whatever
            // happens to the dialog's members while it waits.
            const QString id = _product.id;
            const QString type = _type;
            const std::optional<QString> why =
                reason.isEmpty() ? std::nullopt : std::optional(reason);
            const Product adjusted = co_await _api.adjustStock(id, delta, type, why);
            // Taken at once: a later failure must not leave the catalogue or this dialog on the
            // stock from before.
            if (_app.cachedProducts)
                co_await _app.cachedProducts->upsert(adjusted);
            if (!self)
                co_return;
            // _product is replaced before the amount is reset, because the reset sets off
            // refresh() and that has to see the new stock. At 0 the amount is also spent: if the
            // price request fails afterwards, saving again sends the prices alone.
            _product = adjusted;
            _savedAny = true;
            done << translator.tr(QStringLiteral("inventory.stockUpdated"));
            _amount->setText(QStringLiteral("0"));
        }
        // Prices go as typed: a price per gram keeps its decimals.
        const double cost = _cost->value();
        const double selling = _selling->value();
        // Compared with the product the stock step returned, where there was one. Only a price
        // that differs is sent, so an unchanged one is left out of the request.
        if (pricesChanged()) {
            JsonObject fields;
            if (cost != _product.costPrice)
                fields.insert(QStringLiteral("costPrice"), cost);
            if (selling != _product.sellingPrice)
                fields.insert(QStringLiteral("sellingPrice"), selling);
            if (!reason.isEmpty())
                fields.insert(QStringLiteral("adjustmentReason"), reason);
            const QString id = _product.id;
            const Product updated = co_await _api.updateProduct(id, fields);
            if (_app.cachedProducts)
                co_await _app.cachedProducts->upsert(updated);
            if (!self)
                co_return;
            _product = updated;
            _savedAny = true;
            done << translator.tr(QStringLiteral("product.priceUpdated"));
        }
        // done has an entry here, as canSave() asked for a change and each of the two steps adds
        // its own.
        if (toastContext)
            AppToast::success(toastContext, done.join(QStringLiteral(" · ")));
        closeWith(kSaved);
    } catch (...) {
        // Until self is checked the handler works with locals alone, as the dialog may have been
        // destroyed during the wait.
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("StockAdjustDialog.save"));
        // The stock can have gone through before the prices failed, so what was done is reported
        // as well as the failure.
        if (toastContext && !done.isEmpty())
            AppToast::success(toastContext, done.join(QStringLiteral(" · ")));
        if (toastContext)
            AppToast::error(
                toastContext,
                writeErrorMessage(translator, failure,
                                  translator.tr(QStringLiteral("inventory.updateStockFailed"))));
        if (!self)
            co_return;
        _saving = false;
        setDismissible(true);
        refresh();
    }
}

} // namespace corvanta
