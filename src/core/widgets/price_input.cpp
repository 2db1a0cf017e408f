/*
 * Filters numeric typing and turns the text into amounts. A validator decides on each edit before
 * the line edit takes it; a changed text then makes PriceInput emit the amount parsed anew from
 * the field, which holds the only copy of it. The currency symbol is a child of the line edit, and
 * an event filter keeps the label and the text margins in step with the field's size and
 * direction.
 */
#include "core/widgets/price_input.h"

#include "domain/json.h"

#include <QEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

#include <algorithm>

namespace corvanta {

namespace {

// Keeps the part of an edit that matches a pattern spanning the whole text: all of it, or nothing.
class EmptyingValidator : public QValidator
{
public:
    EmptyingValidator(const QString &pattern, QObject *parent)
        : QValidator(parent)
        , _pattern(pattern)
    {}

    // The line edit takes over the changed input, so clearing it and answering Acceptable turns a
    // bad edit into an empty field. Answering Invalid would refuse the edit and keep the old text.
    State validate(QString &input, int &position) const override
    {
        if (!_pattern.match(input).hasMatch()) {
            input.clear();
            position = 0;
        }
        return Acceptable;
    }

private:
    QRegularExpression _pattern;
};

} // namespace

QValidator *patternValidator(const QString &pattern, PatternMiss miss, QObject *parent)
{
    if (miss == PatternMiss::empty)
        return new EmptyingValidator(pattern, parent);
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

QValidator *decimalValidator(int decimals, QObject *parent)
{
    // With 2 decimals, 12.34 and .5 pass but 12.345 does not; with 0 decimals even the point is
    // refused.
    const QString pattern = decimals > 0 ? QStringLiteral("^\\d*\\.?\\d{0,%1}$").arg(decimals)
                                         : QStringLiteral("^\\d*$");
    return new QRegularExpressionValidator(QRegularExpression(pattern), parent);
}

double decimalValue(const QString &text)
{
    // Text that cannot be parsed counts as 0, so callers get no sign of the failure.
    return parseDecimal(text).value_or(0);
}

QString PriceInput::startText(double value)
{
    // Only a final .0 is cut: 12.0 becomes 12, while 12.05 stays whole.
    return value == 0 ? QString()
                      : numberText(value).remove(QRegularExpression(QStringLiteral("\\.0$")));
}

PriceInput::PriceInput(const QString &currencySymbol, double value, bool emphasized,
                       PatternMiss miss, QWidget *parent)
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
    // Clicks on the symbol go through to the field under it.
    _symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Installed before the layout sizes the field, so the first resize already places the symbol.
    _field->installEventFilter(this);
    _field->setPlaceholderText(QStringLiteral("0.00"));
    _field->setValidator(patternValidator(QString::fromLatin1(kDecimalPattern), miss, _field));
    _field->setMinimumHeight(48);
    // Amounts are monospaced; the style sheet sizes them, and draws an emphasised one (the
    // selling price) bold in the primary colour.
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setBold(emphasized);
    _field->setFont(mono);
    _field->setProperty("priceAmount",
                        emphasized ? QStringLiteral("emphasized") : QStringLiteral("plain"));
    row->addWidget(_field, 1);
    // The starting text is set before this connection, so building the widget emits no
    // valueChanged.
    connect(_field, &QLineEdit::textChanged, this, [this] { Q_EMIT valueChanged(this->value()); });
}

bool PriceInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field &&
        (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)) {
        const QSize size = _symbol->sizeHint();
        const bool rightToLeft = _field->layoutDirection() == Qt::RightToLeft;
        // A symbol 12 wide reserves 12 + 8 = 20 on the leading side. In a right-to-left field 200
        // wide, the label starts at 200 - 16 - 12 = 172.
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

bool PriceInput::hasAmount() const
{
    const QString text = _field->text();
    // value() gives 0 for an empty field and for a typed 0 alike; looking for a digit tells them
    // apart.
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); });
}

} // namespace corvanta
