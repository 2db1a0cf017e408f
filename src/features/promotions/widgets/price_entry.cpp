/*
 * Provides a line edit for amounts, with the currency symbol drawn inside it. A validator limits
 * what can be typed, amount turns the text into a number, and each edit by the user sends that
 * number out through amountEdited. seedText goes the other way, from a saved amount to the text a
 * field starts with.
 */
#include "features/promotions/widgets/price_entry.h"

#include <QLabel>
#include <QLocale>
#include <QRegularExpressionValidator>

#include <algorithm>
#include <cmath>

namespace corvanta {

PriceEntry::PriceEntry(const QString &currencySymbol, const QString &text, QWidget *parent)
    : QLineEdit(text, parent)
    , _symbol(new QLabel(currencySymbol, this))
{
    setProperty("priceEntry", true);
    // Amounts read left to right in every language.
    setLayoutDirection(Qt::LeftToRight);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Lets through half-typed amounts such as "12." and ".5", but no sign, comma or exponent.
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d*\\.?\\d*$")), this));
    // The symbol sits inside the field at its leading edge.
    _symbol->setProperty("muted", true);
    _symbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    setTextMargins(_symbol->sizeHint().width() + 4, 0, 0, 0);
    // textEdited fires for the user's edits only, so setting the text from code sends no
    // amountEdited.
    connect(this, &QLineEdit::textEdited, this, [this] { Q_EMIT amountEdited(amount()); });
}

void PriceEntry::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    // No layout places the symbol, so it is fitted by hand, 8 pixels in: a field 40 wide leaves it
    // at most 24.
    const int width = std::min(_symbol->sizeHint().width(), std::max(0, this->width() - 16));
    _symbol->setGeometry(8, 0, width, height());
}

std::optional<double> PriceEntry::amount() const
{
    bool ok = false;
    const double value = text().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString PriceEntry::seedText(const std::optional<double> &amount)
{
    if (!amount)
        return {};
    // 12.0 becomes "12" and 12.5 stays "12.5"; the bound keeps the cast to qint64 within range.
    if (*amount == std::floor(*amount) && std::abs(*amount) < 1e15)
        return QString::number(qint64(*amount));
    return QString::number(*amount, 'g', QLocale::FloatingPointShortest);
}

} // namespace corvanta
