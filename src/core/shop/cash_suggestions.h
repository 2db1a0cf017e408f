#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The cash notes and coins of a country's market, in whole currency units, ascending.
const QList<double> &denominationsFor(const std::optional<QString> &country);

// Up to six amounts, ascending, that a customer is likely to hand over for a total: the exact total
// and the amounts that one to four of the market's notes reach without a note too many. Nothing for
// a total that is not a finite number above 0.
QList<double> cashSuggestions(const std::optional<QString> &country, double total);

} // namespace corvanta
