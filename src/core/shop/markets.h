#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvanta {

// A country in which shops use the system, with the facts that depend on it.
struct Market
{
    QString code; // ISO 3166-1 alpha-2, upper case
    QString name; // English country name; the backend may store it instead of the code
    QString timeZone;
    int utcOffsetMinutes = 0;
    QString currencyCode;
    QString currencySymbol;
    QString grouping; // "indian" or "western"
    QString dialCode; // without "+"
    QString phoneExample;
    QStringList tenderIds;   // in display order
    QList<double> cashNotes; // whole currency units, ascending
    QString taxLabel;
    QString taxIdLabel;
    QList<double> taxRates; // percent, ascending, 0 first
    double standardTaxRate = 0;
    bool pricesIncludeTax = true;
};

// Every market, in table order. A later row overwrites an earlier one wherever a map by currency
// is built from it.
const QList<Market> &marketTable();

// The market under a country code or name, compared without case and surrounding white space;
// nothing for nothing, an empty text or an unknown country.
const Market *findMarket(const std::optional<QString> &country);

// The market of a country, or the default market when the country is unknown or missing.
const Market &marketFor(const std::optional<QString> &country);

// Bangladesh.
const Market &kDefaultMarket();

// Europe, then Asia, then the rest, each in table order: the order of the country picker.
const QList<Market> &kMarketsInDisplayOrder();

} // namespace corvanta
