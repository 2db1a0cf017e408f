/*
 * Writes numbers, quantities and money amounts as text. Currency codes are normalised and looked
 * up in a map built once from the market table, which supplies symbol and digit grouping. The
 * formatters round the absolute value, group the integer digits, add decimals, swap in Bengali
 * digits if asked, and put the sign on last. Non-finite values bypass these steps in the number
 * formatters.
 */
#include "core/shop/money_format.h"

#include "core/shop/markets.h"
#include "domain/json.h"

#include <QHash>

#include <charconv>
#include <cmath>

namespace corvanta {

using namespace Qt::Literals::StringLiterals;

namespace {

struct CurrencyFacts
{
    QString symbol;
    QString grouping;
};

// Built from the market table; where markets share a currency the last row wins.
const QHash<QString, CurrencyFacts> &factsByCurrency()
{
    static const QHash<QString, CurrencyFacts> facts = [] {
        QHash<QString, CurrencyFacts> map;
        for (const Market &market : marketTable())
            map.insert(market.currencyCode, {market.currencySymbol, market.grouping});
        return map;
    }();
    return facts;
}

// Every lookup in the currency map goes through this, since its keys are upper case codes.
QString normalizedCurrency(const QString &code)
{
    return code.trimmed().toUpper();
}

// The exact decimal digits of a whole double, "0" for either zero.
QString wholeDigits(double whole)
{
    if (whole == 0)
        return u"0"_s;
    // Room enough for the largest double, which has 309 digits. to_chars writes no terminator, so
    // the length comes from the returned end pointer.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, whole, std::chars_format::fixed, 0);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

struct CentDigits
{
    // Text, because the whole part of a large double does not fit a 64-bit integer.
    QString integer;
    int cents = 0;
};

// A finite, non-negative value rounded to cents from its exact binary value, an exact half cent
// rounding up. Working on the binary mantissa avoids the error that scaling by 100 in floating
// point adds.
CentDigits roundToCents(double magnitude)
{
    if (magnitude == std::trunc(magnitude))
        return {wholeDigits(magnitude), 0};
    // Not whole, so below 2^52: magnitude = mantissa * 2^-shift with shift >= 1.
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);
    // frexp gives a fraction from 0.5 up to 1, so times 2^53 it is a whole number and the cast
    // loses nothing.
    const auto mantissa = quint64(std::ldexp(fraction, 53));
    const int shift = 53 - exponent;
    const quint64 scaled = mantissa * 100; // below 2^60
    quint64 cents = 0;
    // For 0.125 the shift is 55 and the scaled value 100 * 2^52, so cents is 12 with exactly half
    // left over, which rounds up to 13.
    if (shift <= 60) {
        cents = scaled >> shift;
        const quint64 rest = scaled - (cents << shift);
        if (rest >= (quint64(1) << (shift - 1)))
            ++cents;
    } // else the value is below a quarter of a cent
    // Dividing after the rounding carries into the integer: 0.999 becomes 100 cents and thus 1 and
    // 0.
    return {QString::number(cents / 100), int(cents % 100)};
}

QString grouped(const QString &digits, const QString &grouping)
{
    const qsizetype length = digits.size();
    if (length <= 3)
        return digits;
    QString out;
    // Indian grouping sets off the last three digits and then pairs: 1234567 becomes 12,34,567.
    // Any other grouping value gives threes, 1,234,567.
    if (grouping == u"indian") {
        const qsizetype head = length - 3;
        for (qsizetype i = 0; i < head; ++i) {
            if (i > 0 && (head - i) % 2 == 0)
                out += u',';
            out += digits[i];
        }
        return out + u',' + digits.right(3);
    }
    for (qsizetype i = 0; i < length; ++i) {
        if (i > 0 && (length - i) % 3 == 0)
            out += u',';
        out += digits[i];
    }
    return out;
}

QString bengaliDigits(QString text)
{
    for (QChar &c : text) {
        // Bengali digits follow each other from U+09E6, so the offset from '0' carries over;
        // separators and signs stay as they are.
        if (c >= u'0' && c <= u'9')
            c = QChar(0x09E6 + (c.unicode() - u'0'));
    }
    return text;
}

} // namespace

void FormatContext::setActiveCurrency(const std::optional<QString> &code)
{
    const QString normalized = code ? normalizedCurrency(*code) : QString();
    // A missing or unknown code selects the default currency, so the context is never set to one
    // without a symbol and grouping.
    currency = factsByCurrency().contains(normalized) ? normalized : defaultCurrency();
}

QString FormatContext::defaultCurrency()
{
    return kDefaultMarket().currencyCode;
}

QString currencySymbol(const QString &currencyCode)
{
    const QString code = normalizedCurrency(currencyCode);
    const auto facts = factsByCurrency().constFind(code);
    // An unknown currency shows its normalised code in place of a symbol.
    return facts != factsByCurrency().constEnd() ? facts->symbol : code;
}

QString formatNumber(double value, QStringView language, const QString &currencyCode)
{
    if (!std::isfinite(value))
        return numberText(value);
    const CentDigits rounded = roundToCents(std::fabs(value));
    const auto facts = factsByCurrency().constFind(normalizedCurrency(currencyCode));
    const QString grouping = facts != factsByCurrency().constEnd() ? facts->grouping : u"western"_s;

    QString text = grouped(rounded.integer, grouping);
    // Two decimals are kept only if the second is not zero: 12.05 stays, 12.50 becomes 12.5 and
    // 12.00 becomes 12.
    if (rounded.cents % 10 != 0)
        text += u'.' + QStringLiteral("%1").arg(rounded.cents, 2, 10, QLatin1Char('0'));
    else if (rounded.cents != 0)
        text += u'.' + QString::number(rounded.cents / 10);
    if (language == u"bn")
        text = bengaliDigits(text);
    return value < 0 ? u'-' + text : text;
}

QString formatNumber(double value, const FormatContext &context)
{
    return formatNumber(value, context.language, context.currency);
}

QString formatQuantity(double value, const FormatContext &context)
{
    if (!std::isfinite(value))
        return numberText(value);
    const auto thousandths = qint64(std::llround(std::fabs(value) * 1000));
    const auto facts = factsByCurrency().constFind(normalizedCurrency(context.currency));
    const QString grouping = facts != factsByCurrency().constEnd() ? facts->grouping : u"western"_s;
    QString text = grouped(QString::number(thousandths / 1000), grouping);
    if (const int fraction = int(thousandths % 1000); fraction != 0) {
        // Padding to three places keeps leading zeros: 1.05 has fraction 50, so "050" is trimmed
        // to "05". The loop ends because the fraction is not 0.
        QString digits = QStringLiteral("%1").arg(fraction, 3, 10, QLatin1Char('0'));
        while (digits.endsWith(u'0'))
            digits.chop(1);
        text += u'.' + digits;
    }
    if (context.language == u"bn")
        text = bengaliDigits(text);
    // A negative quantity that rounds to zero loses its sign: -0.0004 gives "0".
    return value < 0 && thousandths != 0 ? u'-' + text : text;
}

QString formatMoney(double value, QStringView language, const QString &currencyCode)
{
    // The absolute value is formatted so that the minus can stand before the symbol, as in -£5,
    // not between symbol and digits.
    const QString text =
        currencySymbol(currencyCode) + formatNumber(std::fabs(value), language, currencyCode);
    return value < 0 ? u'-' + text : text;
}

QString formatMoney(double value, const FormatContext &context)
{
    return formatMoney(value, context.language, context.currency);
}

QString formatTotal(double value, const FormatContext &context)
{
    const QString money = formatMoney(value, context);
    // Several markets share the bare dollar sign, so the code is added to tell them apart: $5 USD,
    // $5 SGD.
    return currencySymbol(context.currency) == u"$" ? money + u' ' + context.currency : money;
}

QString formatJsNumber(double value)
{
    if (std::isfinite(value) && value == std::trunc(value))
        return wholeDigits(value);
    return numberText(value);
}

QString CurrencyFormatter::toCurrency(double value)
{
    if (!std::isfinite(value) || value == std::trunc(value))
        return formatJsNumber(value);
    const CentDigits rounded = roundToCents(std::fabs(value));
    QString text =
        rounded.integer + u'.' + QStringLiteral("%1").arg(rounded.cents, 2, 10, QLatin1Char('0'));
    // At most one zero is dropped, so 2.5 gives "2.5" and 2.001 gives "2.0"; whole values have
    // already returned without decimals.
    if (text.endsWith(u'0'))
        text.chop(1);
    return value < 0 ? u'-' + text : text;
}

} // namespace corvanta
