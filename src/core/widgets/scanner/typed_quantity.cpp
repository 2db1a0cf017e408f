/*
 * Swaps between a button and a line edit stacked in one fixed-width cell. A click on the button
 * fills the field from the stored number and moves the focus there; Enter or loss of focus ends
 * the typing through the same commit step. The _typing flag ties these paths together, so only the
 * first of them parses the text and calls the owner. The stored number is not changed by a commit,
 * only by showQuantity.
 */
#include "core/widgets/scanner/typed_quantity.h"

#include "core/i18n/translator.h"

#include <QEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

#include <cmath>

namespace corvanta {

TypedQuantity::TypedQuantity(const Translator &translator, double quantity,
                             const QString &quantityText,
                             std::function<void(double quantity)> onSetQuantity, QWidget *parent)
    : QStackedWidget(parent)
    , _quantity(quantity)
    , _onSetQuantity(std::move(onSetQuantity))
    , _button(new QPushButton(quantityText))
    , _field(new QLineEdit)
{
    setObjectName(QStringLiteral("typedQuantity"));
    _button->setObjectName(QStringLiteral("typedQuantityButton"));
    _button->setAccessibleName(translator.tr(QStringLiteral("purchases.quantity")));
    _button->setCursor(Qt::PointingHandCursor);
    _field->setObjectName(QStringLiteral("typedQuantityField"));
    _field->setAlignment(Qt::AlignCenter);
    _field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _field->installEventFilter(this);
    addWidget(_button);
    addWidget(_field);
    setFixedWidth(64);
    connect(_button, &QPushButton::clicked, this, &TypedQuantity::start);
    connect(_field, &QLineEdit::returnPressed, this, &TypedQuantity::commit);
}

std::optional<double> TypedQuantity::parseQuantity(const QString &text)
{
    QString decimal = text.trimmed();
    // A comma counts as a decimal mark, so "1,5" gives 1.5, while "1.234,5" becomes "1.234.5",
    // fails to convert and is dropped.
    decimal.replace(u',', u'.');
    bool ok = false;
    const double value = decimal.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // A quantity too small to survive the rounding is a zero, which would remove the line.
    const double rounded = std::round(value * 1000) / 1000;
    // 2.3456 becomes 2.346 and passes; 0.0004 rounds to 0 and is refused, as are negative numbers.
    if (!(rounded > 0))
        return std::nullopt;
    return rounded;
}

void TypedQuantity::showQuantity(double quantity, const QString &quantityText)
{
    _quantity = quantity;
    _button->setText(quantityText);
}

void TypedQuantity::start()
{
    _typing = true;
    // The shortest exact form without an exponent: 1.5 is offered as "1.5", not padded with zeros.
    _field->setText(QString::number(_quantity, 'f', QLocale::FloatingPointShortest));
    setCurrentWidget(_field);
    _field->setFocus(Qt::MouseFocusReason);
    _field->selectAll();
}

void TypedQuantity::commit()
{
    // Submitting and then losing the focus must report once.
    if (!std::exchange(_typing, false))
        return;
    // Hiding the field takes its focus away; the flag is already false by then, so the resulting
    // FocusOut does not enter commit again.
    setCurrentWidget(_button);
    const std::optional<double> typed = parseQuantity(_field->text());
    if (typed && _onSetQuantity) {
        // The owner may rebuild the row in answer: nothing of it is touched afterwards.
        const auto report = _onSetQuantity;
        // The local copy stays alive during the call even if the member is destroyed along with
        // this widget.
        report(*typed);
    }
}

bool TypedQuantity::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _field && event->type() == QEvent::FocusOut && _typing)
        commit();
    return QStackedWidget::eventFilter(watched, event);
}

} // namespace corvanta
