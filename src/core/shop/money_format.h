#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace corvanta {

// The interface language and the shop's active currency that amounts and counts are written in.
// The session keeps the currency in step with the signed-in organisation; the translator supplies
// the language.
struct FormatContext
{
    QString language = QStringLiteral("en");
    QString currency = defaultCurrency(); // upper case, always one the market table knows

    // Trimmed and upper-cased; an unknown code or nothing selects the default market's currency.
    void setActiveCurrency(const std::optional<QString> &code);

    static QString defaultCurrency();
};

// A quantity with at most three decimals (0.125 stays 0.125), trailing zeros cut, grouped and in
// the language's digits as formatNumber writes them.
QString formatQuantity(double value, const FormatContext &context);

// The symbol of a currency code (trimmed, any case); the code itself when no market uses it.
QString currencySymbol(const QString &currencyCode);

// At most two decimals with trailing zeros cut, rounded from the value's exact binary form (halves
// away from zero), grouped as the currency's market groups digits ("western" for an unknown
// currency), in Bengali digits for the language "bn". A negative value keeps its "-" even when it
// rounds to 0.
QString formatNumber(double value, QStringView language, const QString &currencyCode);
QString formatNumber(double value, const FormatContext &context);

// The currency symbol directly followed by formatNumber of the magnitude; "-" in front of both for
// a negative value.
QString formatMoney(double value, QStringView language, const QString &currencyCode);
QString formatMoney(double value, const FormatContext &context);

// formatMoney in the active currency; dollar currencies get their code appended ("$12.5 SGD").
QString formatTotal(double value, const FormatContext &context);

// The digits of a number as JavaScript writes them, without ".0" on whole values: quantities in
// badges and chips.
QString formatJsNumber(double value);

namespace CurrencyFormatter {

// The pre-filled text of an amount field: whole values without decimals, otherwise two decimals
// with a final "0" dropped (12.5, 12.25). No grouping, no symbol, Western digits.
QString toCurrency(double value);

} // namespace CurrencyFormatter

} // namespace corvanta
