#pragma once

#include "domain/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// How a sale's tax relates to its prices. The declaration order is the order of matching.
enum class TaxMode { none, inclusive, exclusive };

// "none", "inclusive", "exclusive".
QString taxModeWire(TaxMode mode);

// The mode whose wire text equals the value exactly; anything else, text or not, gives none.
TaxMode parseTaxMode(const JsonValue &value);

// A tax rate in percent from any value: null, an unreadable text or a value that is not text or
// number gives 0; numeric texts are read. A rate that is not finite or is negative gives 0, one
// above 100 gives 100.
double asTaxRate(const JsonValue &value);
double asTaxRate(double rate);

// The organisation's tax settings.
struct ShopTaxSettings
{
    bool enabled = false;
    // Never the empty text.
    std::optional<QString> taxId;
    double defaultRate = 0;
    bool pricesIncludeTax = true;
    QString label = QStringLiteral("Tax");
    QString idLabel = QStringLiteral("Tax ID");
    // The rates offered for products.
    QList<double> rates{0.0};
    double standardRate = 0;

    // Always follows from the switch and the price form; it is never stored.
    TaxMode mode() const;

    // Checks each value's kind itself: "enabled" counts only as the JSON boolean true, and the
    // other keys must hold exactly their kind when present.
    static ShopTaxSettings fromJson(const JsonObject &json);
    JsonObject toJson() const;

    friend bool operator==(const ShopTaxSettings &, const ShopTaxSettings &) = default;
};

} // namespace corvanta
