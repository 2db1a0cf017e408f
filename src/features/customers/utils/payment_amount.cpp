#include "features/customers/utils/payment_amount.h"

#include "core/shop/money.h"
#include "core/widgets/numpad_entry.h"

#include <cmath>

namespace corvanta {

QString applyPaymentKey(const QString &typed, const QString &key)
{
    QString next = applyPlainEntry(typed, key);
    const qsizetype point = next.indexOf(QLatin1Char('.'));
    if (point >= 0 && next.size() - point - 1 > 2)
        return typed;
    return next;
}

qint64 centsOf(double amount)
{
    return qint64(std::llround(toMoney(amount) * 100));
}

bool exceedsDue(double amount, double due)
{
    return centsOf(amount) > centsOf(due);
}

QString dueAsTyped(double due)
{
    QString text = QString::number(toMoney(due), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace corvanta
