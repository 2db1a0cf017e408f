/*
 * Checks scanned product codes with the GS1 check digit rule; all three functions trim first, and
 * the ones that judge a whole code build on the digit calculation.
 */
#include "core/shop/barcode_checks.h"

#include <algorithm>

namespace corvanta {

namespace {

bool isAllAsciiDigits(QStringView text)
{
    // The explicit range keeps out other scripts' digits, which the arithmetic on u'0' below could
    // not handle.
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

int gtinCheckDigit(const QString &digits)
{
    const QString trimmed = digits.trimmed();
    if (!isAllAsciiDigits(trimmed))
        return -1;
    int sum = 0;
    int weight = 3;
    for (qsizetype i = trimmed.size() - 1; i >= 0; --i) {
        sum = (sum + (trimmed[i].unicode() - u'0') * weight) % 10;
        // Weights run 3, 1, 3 from the right: 9638507 leaves sum 6, so the check digit is 4.
        weight = 4 - weight;
    }
    return (10 - sum) % 10;
}

bool isValidGtin(const QString &code)
{
    const QString trimmed = code.trimmed();
    const qsizetype length = trimmed.size();
    if (!isAllAsciiDigits(trimmed) || (length != 8 && length != 12 && length != 13 && length != 14))
        return false;
    // The digit test above rules out a -1 from the calculation here.
    return gtinCheckDigit(trimmed.first(length - 1)) == trimmed.back().unicode() - u'0';
}

bool isLinkableBarcode(const QString &code)
{
    const QString trimmed = code.trimmed();
    if (trimmed.isEmpty())
        return false;
    if (isAllAsciiDigits(trimmed))
        return isValidGtin(trimmed);
    return trimmed.size() >= 6;
}

} // namespace corvanta
