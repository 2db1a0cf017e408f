#include "core/shop/sale_tax.h"

#include "core/shop/markets.h"
#include "domain/json.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>

namespace corvanta {

namespace {

using Cents = qint64;

// Half away from zero, like every amount rounded to cents.
Cents toCents(double amount)
{
    return std::llround(amount * 100);
}

double fromCents(Cents cents)
{
    return double(cents) / 100;
}

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}

double clampedRate(double rate)
{
    if (!(rate > 0)) // also catches a rate that is not a number
        return 0;
    return std::min(rate, 100.0);
}

// Spreads the discount over the lines in proportion to their gross by the largest remainder:
// every line gets the whole cents of its exact share, and the cents left over go one each to the
// lines with the largest fractional part, the lower line first on a tie.
QList<Cents> allocateDiscount(const QList<Cents> &grosses, Cents total, Cents discount)
{
    QList<Cents> shares(grosses.size(), 0);
    if (discount <= 0 || total <= 0)
        return shares;

    // The exact share is discount * gross / total cents; integer division keeps it exact, and
    // the remainder orders the fractional parts, as all share the denominator.
    std::vector<__int128> remainders(size_t(grosses.size()));
    Cents left = discount;
    for (qsizetype i = 0; i < grosses.size(); ++i) {
        const __int128 exact = __int128(discount) * grosses[i];
        __int128 floor = exact / total;
        __int128 remainder = exact % total;
        if (remainder < 0) { // a negative line: floor, not truncation
            --floor;
            remainder += total;
        }
        shares[i] = Cents(floor);
        remainders[size_t(i)] = remainder;
        left -= shares[i];
    }
    if (left == 0)
        return shares;
    // Only which lines get a cent matters, not their order among themselves.
    QList<qsizetype> order(grosses.size());
    std::iota(order.begin(), order.end(), 0);
    std::nth_element(order.begin(), order.begin() + left, order.end(),
                     [&remainders](qsizetype a, qsizetype b) {
                         const __int128 ra = remainders[size_t(a)];
                         const __int128 rb = remainders[size_t(b)];
                         return ra != rb ? ra > rb : a < b;
                     });
    for (qsizetype i = 0; i < left; ++i)
        ++shares[order[i]];
    return shares;
}

// The tax of one line's net amount, in cents. The rule is defined in floating point in this order
// (net x rate, then the division, then cents), so a near-half cent falls the same way everywhere.
Cents lineTax(Cents net, double rate, TaxMode mode)
{
    const double amount = fromCents(net);
    switch (mode) {
    case TaxMode::exclusive:
        return toCents(amount * rate / 100);
    case TaxMode::inclusive:
        return toCents(amount * rate / (100 + rate));
    case TaxMode::none:
        break;
    }
    return 0;
}

} // namespace

QString TaxBreakdownRow::toString() const
{
    return QStringLiteral("TaxBreakdownRow(") + numberText(rate) + QStringLiteral("%, taxable: ") +
           numberText(taxable) + QStringLiteral(", tax: ") + numberText(tax) + u')';
}

size_t qHash(const TaxBreakdownRow &row, size_t seed) noexcept
{
    return qHashMulti(seed, row.rate, row.taxable, row.tax);
}

SaleTaxResult computeSaleTax(const QList<TaxLineInput> &lines, TaxMode mode, double discount)
{
    QList<Cents> grosses;
    grosses.reserve(lines.size());
    Cents subtotal = 0;
    for (const TaxLineInput &line : lines) {
        grosses.append(toCents(finiteOrZero(line.unitPrice) * finiteOrZero(line.quantity)));
        subtotal += grosses.back();
    }
    // The discount never goes below nothing nor beyond the goods.
    const double wanted = std::isfinite(discount) && discount > 0 ? discount : 0;
    const Cents applied = std::clamp(toCents(wanted), Cents(0), std::max(subtotal, Cents(0)));
    const QList<Cents> shares = allocateDiscount(grosses, subtotal, applied);

    Cents taxTotal = 0;
    std::map<double, std::pair<Cents, Cents>> byRate; // rate -> (taxable, tax)
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const Cents net = grosses[i] - shares[i];
        const double rate = mode == TaxMode::none ? 0 : clampedRate(lines[i].rate);
        const Cents tax = lineTax(net, rate, mode);
        const Cents taxable = mode == TaxMode::inclusive ? net - tax : net;
        taxTotal += tax;
        if (tax != 0) {
            auto &[rowTaxable, rowTax] = byRate[rate];
            rowTaxable += taxable;
            rowTax += tax;
        }
    }

    SaleTaxResult result;
    result.taxTotal = fromCents(taxTotal);
    Cents total = std::max(subtotal - applied, Cents(0));
    if (mode == TaxMode::exclusive)
        total += taxTotal;
    result.total = fromCents(total);
    result.subtotal = fromCents(subtotal);
    result.discount = fromCents(applied);
    for (const auto &[rate, sums] : byRate)
        result.breakdown.append({rate, fromCents(sums.first), fromCents(sums.second)});
    return result;
}

double rateForProduct(std::optional<double> productRate, const ShopTaxSettings &settings)
{
    if (!settings.enabled)
        return 0;
    return productRate ? asTaxRate(*productRate) : settings.defaultRate;
}

ShopTaxSettings resolveShopTax(const std::optional<QString> &country)
{
    const Market &market = marketFor(country);
    return ShopTaxSettings{.enabled = false,
                           .taxId = std::nullopt,
                           .defaultRate = 0,
                           .pricesIncludeTax = market.pricesIncludeTax,
                           .label = market.taxLabel,
                           .idLabel = market.taxIdLabel,
                           .rates = market.taxRates,
                           .standardRate = market.standardTaxRate};
}

bool exceedsDiscountLimit(double subtotal, double discount, double limitPercent)
{
    if (limitPercent >= 100)
        return false;
    if (!std::isfinite(discount) || discount <= 0)
        return false;
    const double allowed =
        std::isfinite(subtotal) && subtotal > 0 ? subtotal * limitPercent / 100 : 0;
    return discount > allowed + 0.005;
}

} // namespace corvanta
