#include "core/widgets/price_input.h"

#include "domain/json.h"

#include <QEvent>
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
    , _symbol(new QLabel(currencySymbol, _field))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // The symbol stands inside the field, before the amount, in the middle of its height.
    _symbol->setObjectName(QStringLiteral("priceSymbol"));
    _symbol->setProperty("muted", true);
    _symbol->setAlignment(Qt::AlignCenter);
    _symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    _field->installEventFilter(this);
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

bool PriceInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) {
        const QSize size = _symbol->sizeHint();
        const bool rightToLeft = _field->layoutDirection() == Qt::RightToLeft;
        const int room = size.width() + kSymbolGap;
        _field->setTextMargins(rightToLeft ? 0 : room, 0, rightToLeft ? room : 0, 0);
        const int start =
            rightToLeft ? _field->width() - kSymbolInset - size.width() : kSymbolInset;
        _symbol->setGeometry(start, (_field->height() - size.height()) / 2, size.width(),
                             size.height());
    }
    return QWidget::eventFilter(watched, event);
}

double PriceInput::value() const
{
    return decimalValue(_field->text());
}

} // namespace corvanta
