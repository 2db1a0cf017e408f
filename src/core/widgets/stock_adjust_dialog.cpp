#include "core/widgets/stock_adjust_dialog.h"

#include "core/app_context.h"
#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/utils/money.h"
#include "core/utils/money_format.h"
#include "core/utils/stock_rules.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/price_input.h"
#include "domain/quantity.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace corvanta {

namespace {

const QString kCorrection = QStringLiteral("CORRECTION");
const QString kDamage = QStringLiteral("DAMAGE");
const QString kSaved = QStringLiteral("saved");
const QString kPurchasePrefix = QStringLiteral("purchase:");
constexpr int kReasonLimit = 255;

QString amountText(double value)
{
    return value == 0 ? QStringLiteral("0") : PriceInput::startText(value);
}

} // namespace

QCoro::Task<StockAdjustResult> StockAdjustDialog::show(QWidget *context, AppContext &app,
                                                       Product product)
{
    auto *dialog = new StockAdjustDialog(context, app, std::move(product));
    const StockAdjustResult answer = co_await dialog->result();
    co_return answer;
}

StockAdjustDialog::StockAdjustDialog(QWidget *context, AppContext &app, Product product)
    : SheetDialog(context, kMaximumWidth)
    , _app(app)
    , _api(*app.api)
    , _product(std::move(product))
{
    setObjectName(QStringLiteral("stockAdjustDialog"));
    const Translator &translator = *app.translator;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    auto *name = new QLabel(_product.name);
    name->setTextFormat(Qt::PlainText);
    name->setProperty("textStyle", QStringLiteral("titleMedium"));
    column->addWidget(name);
    column->addWidget(buildStockSection());
    column->addWidget(buildPriceSection());
    _reason = new QLineEdit;
    _reason->setObjectName(QStringLiteral("adjustReason"));
    _reason->setMaxLength(kReasonLimit);
    _reason->setPlaceholderText(translator.tr(QStringLiteral("inventory.reasonLabel")));
    column->addWidget(_reason);

    auto *footer = new QHBoxLayout;
    auto *purchase = new QPushButton(translator.tr(QStringLiteral("inventory.createPurchaseCta")));
    purchase->setObjectName(QStringLiteral("adjustCreatePurchase"));
    purchase->setProperty("variant", QStringLiteral("text"));
    connect(purchase, &QPushButton::clicked, this,
            [this] { closeWith(QString(kPurchasePrefix + _product.id)); });
    auto *cancel = new QPushButton(translator.tr(QStringLiteral("common.cancel")));
    cancel->setObjectName(QStringLiteral("adjustCancel"));
    cancel->setProperty("variant", QStringLiteral("outlined"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (!_saving)
            closeWith(_savedAny ? kSaved : QString());
    });
    _save = new QPushButton(translator.tr(QStringLiteral("inventory.saveChanges")));
    _save->setObjectName(QStringLiteral("adjustSave"));
    connect(_save, &QPushButton::clicked, this, [this] { save(); });
    footer->addWidget(purchase);
    footer->addStretch(1);
    footer->addWidget(cancel);
    footer->addWidget(_save);
    column->addLayout(footer);
    refresh();
}

QWidget *StockAdjustDialog::buildStockSection()
{
    const Translator &translator = *_app.translator;
    auto *section = new QFrame;
    section->setProperty("card", true);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(16, 16, 16, 16);
    auto *tiles = new QHBoxLayout;
    _current = new QLabel;
    _current->setObjectName(QStringLiteral("adjustCurrent"));
    _resulting = new QLabel;
    _resulting->setObjectName(QStringLiteral("adjustResulting"));
    tiles->addWidget(_current, 1);
    tiles->addWidget(_resulting, 1);
    column->addLayout(tiles);
    auto *types = new QHBoxLayout;
    _correction = new QPushButton(translator.tr(QStringLiteral("inventory.typeCorrection")));
    _correction->setObjectName(QStringLiteral("adjustCorrection"));
    _damage = new QPushButton(translator.tr(QStringLiteral("inventory.typeDamage")));
    _damage->setObjectName(QStringLiteral("adjustDamage"));
    for (QPushButton *segment : {_correction, _damage}) {
        segment->setCheckable(true);
        segment->setProperty("variant", QStringLiteral("outlined"));
        types->addWidget(segment, 1);
    }
    connect(_correction, &QPushButton::clicked, this, [this] { setType(kCorrection); });
    connect(_damage, &QPushButton::clicked, this, [this] { setType(kDamage); });
    column->addLayout(types);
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
    connect(_amount, &QLineEdit::textChanged, this, &StockAdjustDialog::refresh);
    stepper->addWidget(minus);
    stepper->addWidget(_amount, 1);
    stepper->addWidget(plus);
    column->addLayout(stepper);
    _warning = new QLabel;
    _warning->setObjectName(QStringLiteral("adjustWarning"));
    _warning->setProperty("tone", QStringLiteral("error"));
    column->addWidget(_warning);
    setType(kCorrection);
    return section;
}

QWidget *StockAdjustDialog::buildPriceSection()
{
    auto *section = new QWidget;
    auto *row = new QHBoxLayout(section);
    row->setContentsMargins(0, 0, 0, 0);
    const QString symbol = currencySymbol(_app.format->currency);
    _cost = new PriceInput(symbol, _product.costPrice, false);
    _cost->field()->setObjectName(QStringLiteral("adjustCost"));
    _selling = new PriceInput(symbol, _product.sellingPrice, true);
    _selling->field()->setObjectName(QStringLiteral("adjustSelling"));
    connect(_cost, &PriceInput::valueChanged, this, &StockAdjustDialog::refresh);
    connect(_selling, &PriceInput::valueChanged, this, &StockAdjustDialog::refresh);
    row->addWidget(_cost, 1);
    row->addWidget(_selling, 1);
    return section;
}

void StockAdjustDialog::setType(const QString &type)
{
    _correction->setChecked(type == kCorrection);
    _damage->setChecked(type == kDamage);
    if (type == _type && _amount->validator())
        return;
    _type = type;
    // Units counted whole take whole adjustments; damage takes no sign.
    const QString decimals =
        keepsFractionalStock(_product.unit) ? QStringLiteral("\\.?\\d{0,3}") : QString();
    const QString sign = type == kCorrection ? QStringLiteral("-?") : QString();
    delete _amount->validator();
    _amount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^") + sign + QStringLiteral("\\d*") + decimals +
                           QStringLiteral("$")),
        _amount));
    _amount->setText(QStringLiteral("0"));
}

void StockAdjustDialog::step(int direction)
{
    double amount = roundQuantity(decimalValue(_amount->text()) + direction);
    if (_type == kDamage)
        amount = std::max(0.0, amount);
    _amount->setText(amountText(amount));
}

double StockAdjustDialog::stockDelta() const
{
    return roundQuantity(adjustmentDelta(_type, roundQuantity(decimalValue(_amount->text()))));
}

double StockAdjustDialog::resultingStock() const
{
    return normalizeStock(_product.unit, roundQuantity(_product.stock + stockDelta()));
}

bool StockAdjustDialog::canSave() const
{
    const bool pricesChanged = toMoney(_cost->value()) != toMoney(_product.costPrice) ||
                               toMoney(_selling->value()) != toMoney(_product.sellingPrice);
    return !_saving && (stockDelta() != 0 || pricesChanged) && resultingStock() >= 0;
}

void StockAdjustDialog::refresh()
{
    const Translator &translator = *_app.translator;
    const QString unit = QLatin1Char(' ') + translator.tr(QStringLiteral("unit.") + _product.unit);
    _current->setText(translator.tr(QStringLiteral("inventory.currentStock")) +
                      QStringLiteral(": ") + formatStock(_product.unit, _product.stock) + unit);
    _resulting->setText(translator.tr(QStringLiteral("inventory.resultingStock")) +
                        QStringLiteral(": ") + formatStock(_product.unit, resultingStock()) + unit);
    QStringList warnings;
    if (resultingStock() < 0)
        warnings << translator.tr(QStringLiteral("inventory.removeExceedsStock"));
    if (_type == kDamage && _product.stock <= 0)
        warnings << translator.tr(QStringLiteral("inventory.stockAlreadyZero"));
    _warning->setText(warnings.join(QLatin1Char(' ')));
    _warning->setVisible(!warnings.isEmpty());
    _save->setEnabled(canSave());
}

QCoro::Task<StockAdjustResult> StockAdjustDialog::result()
{
    const QVariant value = co_await ask();
    const QString answer = value.toString();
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
    QPointer<QWidget> toastContext = parentWidget();
    _saving = true;
    setDismissible(false);
    refresh();
    QStringList done;
    const QString reason = _reason->text().trimmed();
    try {
        const double delta = stockDelta();
        if (delta != 0) {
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
            _product = adjusted;
            _savedAny = true;
            done << translator.tr(QStringLiteral("inventory.stockUpdated"));
            _amount->setText(QStringLiteral("0"));
        }
        const double cost = toMoney(_cost->value());
        const double selling = toMoney(_selling->value());
        if (cost != toMoney(_product.costPrice) || selling != toMoney(_product.sellingPrice)) {
            JsonObject fields;
            if (cost != toMoney(_product.costPrice))
                fields.insert(QStringLiteral("costPrice"), cost);
            if (selling != toMoney(_product.sellingPrice))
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
        if (toastContext)
            AppToast::success(toastContext, done.join(QStringLiteral(" · ")));
        closeWith(kSaved);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("StockAdjustDialog.save"));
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
