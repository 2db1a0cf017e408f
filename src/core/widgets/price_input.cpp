#include "core/widgets/price_input.h"

#include "domain/json.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace corvanta {

QValidator *decimalValidator(int decimals, QObject *parent)
{
    const QString pattern = decimals > 0 ? QStringLiteral("^\\d*\\.?\\d{0,%1}$").arg(decimals)
                                         : QStringLiteral("^\\d*$");
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

double decimalValue(const QString &text)
{
    return parseDecimal(text).value_or(0);
}

QString PriceInput::startText(double value)
{
    return value == 0 ? QString()
                      : numberText(value).remove(QRegularExpression(QStringLiteral("\\.0$")));
}

PriceInput::PriceInput(const QString &currencySymbol, double value, bool emphasized,
                       QWidget *parent)
    : QWidget(parent)
    , _field(new QLineEdit(startText(value)))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *symbol = new QLabel(currencySymbol);
    symbol->setProperty("muted", true);
    row->addWidget(symbol);
    _field->setPlaceholderText(QStringLiteral("0.00"));
    _field->setValidator(decimalValidator(2, _field));
    _field->setMinimumHeight(48);
    if (emphasized) {
        QFont font = _field->font();
        font.setBold(true);
        _field->setFont(font);
    }
    row->addWidget(_field, 1);
    connect(_field, &QLineEdit::textChanged, this, [this] { Q_EMIT valueChanged(this->value()); });
}

double PriceInput::value() const
{
    return decimalValue(_field->text());
}

} // namespace corvanta
