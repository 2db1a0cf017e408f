/*
 * Builds a line edit whose validator holds typing to digits and one optional point, and reads the
 * text back through parseDecimal.
 */
#include "features/purchases/widgets/decimal_field.h"

#include "features/purchases/utils/purchase_amounts.h"

#include <QRegularExpressionValidator>

namespace corvanta {

DecimalField::DecimalField(int decimals, QWidget *parent)
    : QLineEdit(parent)
{
    // With decimals 2 the pattern takes "12.34" and ".5" but not "12.345".
    const QString pattern = QStringLiteral("^\\d*(\\.\\d{0,%1})?$").arg(decimals);
    setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), this));
    setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    setMinimumHeight(52);
}

double DecimalField::value() const
{
    return parseDecimal(text());
}

} // namespace corvanta
