/*
 * Keeps payment amounts to whole cents: keys are accepted or refused as text, and amounts are
 * compared as integers instead of doubles.
 */
#include "features/customers/utils/payment_amount.h"

#include "core/shop/money.h"
#include "core/widgets/numpad_entry.h"

#include <cmath>

namespace corvanta {

QString applyPaymentKey(const QString &typed, const QString &key)
{
    QString next = applyPlainEntry(typed, key);
    const qsizetype point = next.indexOf(QLatin1Char('.'));
    // With "12.34" typed, a further "5" leaves three characters after the point, so the old text
    // comes back unchanged.
    if (point >= 0 && next.size() - point - 1 > 2)
        return typed;
    return next;
}

std::optional<qint64> centsOf(double amount)
{
    // 2^53: beyond it a double skips whole numbers, and far beyond it llround overflows.
    constexpr double kLargest = 9007199254740992.0;
    const double cents = std::round(toMoney(amount) * 100);
    if (!std::isfinite(cents) || std::abs(cents) > kLargest)
        return std::nullopt;
    return qint64(cents);
}

bool exceedsDue(double amount, double due)
{
    const std::optional<qint64> amountCents = centsOf(amount);
    const std::optional<qint64> dueCents = centsOf(due);
    return !amountCents || (dueCents && *amountCents > *dueCents);
}

QString dueAsTyped(double due)
{
    // Two fixed decimals guarantee a point, which shields the zeros of the whole part: "1500.00"
    // shrinks to "1500." and then "1500".
    QString text = QString::number(toMoney(due), 'f', 2);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

} // namespace corvanta
