/*
 * Shows the text typed on a pad as a large figure beside a currency symbol. The type size is left
 * to the style sheet, which is told through the "long" property of the figure.
 */
#include "core/widgets/numpad_amount_display.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>

namespace corvanta {

namespace {

// Counted in characters, the point included: "123456" is still short, "1234.56" is long.
constexpr qsizetype kLongFrom = 7;

} // namespace

void showTypedFigure(QLabel *figure, const QString &typed)
{
    figure->setText(typed.isEmpty() ? QStringLiteral("0") : typed);
    const bool longText = typed.size() >= kLongFrom;
    // A property never set reads as false, so a short first text needs no restyling.
    if (figure->property("long").toBool() == longText)
        return;
    figure->setProperty("long", longText);
    // A style sheet does not look at a changed property by itself; polishing again applies the
    // rules that select on it.
    figure->style()->unpolish(figure);
    figure->style()->polish(figure);
}

NumpadAmountDisplay::NumpadAmountDisplay(const QString &currencySymbol, QWidget *parent)
    : QFrame(parent)
    , _figure(new QLabel(this))
{
    setObjectName(QStringLiteral("numpadAmountDisplay"));
    auto *symbol = new QLabel(currencySymbol, this);
    symbol->setObjectName(QStringLiteral("numpadAmountSymbol"));
    symbol->setTextFormat(Qt::PlainText);
    _figure->setObjectName(QStringLiteral("numpadFigure"));
    _figure->setTextFormat(Qt::PlainText);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 12, 16, 12);
    row->setSpacing(6);
    // Equal stretches on both sides keep the symbol and figure centred as the text grows.
    row->addStretch();
    row->addWidget(symbol, 0, Qt::AlignBaseline);
    row->addWidget(_figure, 0, Qt::AlignBaseline);
    row->addStretch();
    setTyped(QString());
}

void NumpadAmountDisplay::setTyped(const QString &typed)
{
    showTypedFigure(_figure, typed);
}

} // namespace corvanta
