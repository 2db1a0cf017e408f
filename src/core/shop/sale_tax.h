#pragma once

#include "domain/shop_tax_settings.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// One cart line as the tax computation sees it.
struct TaxLineInput
{
    double unitPrice = 0;
    double quantity = 0;
    double rate = 0; // percent
};

// Tax of all lines that share one rate.
struct TaxBreakdownRow
{
    double rate = 0; // percent
    double taxable = 0;
    double tax = 0;

    bool operator==(const TaxBreakdownRow &) const = default;
    QString toString() const;
};

size_t qHash(const TaxBreakdownRow &row, size_t seed = 0) noexcept;

struct SaleTaxResult
{
    double taxTotal = 0;
    double total = 0;                 // what the customer pays
    QList<TaxBreakdownRow> breakdown; // ascending by rate
    double subtotal = 0;              // the goods: the lines' amounts in cents, added up
    double discount = 0;              // the discount as applied: within the goods, whole cents
};

// The sale's tax, total and breakdown by rate, to the cent: line amounts are rounded to cents, the
// discount (kept within 0 and the goods' value) is spread over the lines cent by cent, and tax is
// worked out per line. Never throws.
SaleTaxResult computeSaleTax(const QList<TaxLineInput> &lines, TaxMode mode, double discount);

// The rate a product is sold at under the shop's settings: 0 while tax is off, else the product's
// own rate (clamped to 0..100) or, without one, the shop's default.
double rateForProduct(std::optional<double> productRate, const ShopTaxSettings &settings);

// The tax settings a new shop of the country starts with: tax off, the market's defaults ready.
ShopTaxSettings resolveShopTax(const std::optional<QString> &country);

// Whether the discount goes beyond the share of the subtotal that the limit (percent) allows,
// with half a cent of tolerance; a limit of 100 or more is no limit.
bool exceedsDiscountLimit(double subtotal, double discount, double limitPercent);

} // namespace corvanta
