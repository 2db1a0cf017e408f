/*
 * Turns the JSON of the report answers into plain records, lenient with figures and strict with
 * shapes. Figures go through optionalNumber, on which number and integer are built; it notes the
 * keys it cannot read in a list that the caller owns and that keeps growing from record to record.
 * Names, dates and the structure of the tax breakdown are checked through JsonReader instead.
 */
#include "core/services/report_records.h"

#include "domain/json_reader.h"

#include <cmath>

namespace corvanta {

namespace report_reading {

namespace {

// A present value that reads as a finite number: a JSON number, or a text holding one.
std::optional<double> readable(const JsonValue &value)
{
    // A whole number beyond 2^53 may be rounded when it becomes a double.
    if (value.isInteger())
        return double(value.toInteger());
    if (value.isDouble())
        return std::isfinite(value.toDouble()) ? std::optional(value.toDouble()) : std::nullopt;
    if (value.isString())
        return parseDecimal(value.toString());
    // Booleans, lists and maps end here as unreadable.
    return std::nullopt;
}

} // namespace

// There are three outcomes: absent or null gives none, a readable value gives itself, and anything
// else gives 0 with its key noted. A grossProfit sent as a list is therefore 0, not none.
std::optional<double> optionalNumber(const JsonObject &json, const char *key,
                                     QStringList &unreadable)
{
    const JsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const std::optional<double> number = readable(value);
    if (!number) {
        unreadable.append(QLatin1String(key));
        return 0.0;
    }
    return number;
}

double number(const JsonObject &json, const char *key, QStringList &unreadable)
{
    // The fallback covers only absent or null figures; an unreadable one already comes back as 0.
    return optionalNumber(json, key, unreadable).value_or(0.0);
}

qint64 integer(const JsonObject &json, const char *key, QStringList &unreadable)
{
    // Beyond any shop's count, and beyond what a 64-bit integer holds exactly.
    constexpr double kLimit = 1e15;
    const double value = number(json, key, unreadable);
    // Must come before the cast, since converting a double that does not fit a qint64 is
    // undefined. A count of 2e15 gives 0 and its key is noted.
    if (std::abs(value) > kLimit) {
        unreadable.append(QLatin1String(key));
        return 0;
    }
    // Drops the fraction towards zero: 12.9 gives 12 and -12.9 gives -12.
    return qint64(std::trunc(value));
}

} // namespace report_reading

namespace {

using report_reading::integer;
using report_reading::number;
using report_reading::optionalNumber;

// A name or a date: a text, or nothing for null or absent; any other kind fails the answer.
QString text(const JsonObject &json, const char *key)
{
    return JsonReader::strOrNull(json, key).value_or(QString());
}

} // namespace

ReportSummary ReportSummary::fromJson(const JsonObject &json, QStringList &unreadable)
{
    ReportSummary summary;
    summary.totalRevenue = number(json, "totalRevenue", unreadable);
    // Optional, so that a profit that was not sent stays distinct from a profit of 0.
    summary.grossProfit = optionalNumber(json, "grossProfit", unreadable);
    summary.totalExpenses = number(json, "totalExpenses", unreadable);
    summary.totalPurchases = number(json, "totalPurchases", unreadable);
    summary.cashOut = optionalNumber(json, "cashOut", unreadable);
    summary.netProfit = optionalNumber(json, "netProfit", unreadable);
    summary.totalProfit = number(json, "totalProfit", unreadable);
    summary.untrackedRevenue = number(json, "untrackedRevenue", unreadable);
    summary.totalTax = number(json, "totalTax", unreadable);
    summary.saleCount = integer(json, "saleCount", unreadable);
    return summary;
}

DailyTrendDay DailyTrendDay::fromJson(const JsonObject &json, QStringList &unreadable)
{
    return {.date = text(json, "date"), .totalRevenue = number(json, "totalRevenue", unreadable)};
}

TopProduct TopProduct::fromJson(const JsonObject &json, QStringList &unreadable)
{
    // The id is not kept; it is read only so that a productId of the wrong kind fails the answer.
    text(json, "productId");
    return {.productName = text(json, "productName"),
            .totalQuantity = number(json, "totalQuantity", unreadable),
            .totalRevenue = number(json, "totalRevenue", unreadable)};
}

ProductSaleRow ProductSaleRow::fromJson(const JsonObject &json, QStringList &unreadable)
{
    // Read only for its check, as in TopProduct.
    text(json, "productId");
    return {.productName = text(json, "productName"),
            .totalQuantity = number(json, "totalQuantity", unreadable),
            .totalRevenue = number(json, "totalRevenue", unreadable),
            .totalProfit = number(json, "totalProfit", unreadable)};
}

TaxBreakdownEntry TaxBreakdownEntry::fromJson(const JsonObject &json, QStringList &unreadable)
{
    return {.taxRate = number(json, "taxRate", unreadable),
            .taxable = number(json, "taxable", unreadable),
            .taxAmount = number(json, "taxAmount", unreadable)};
}

TaxReport TaxReport::fromJson(const JsonObject &json, QStringList &unreadable)
{
    TaxReport report;
    const JsonValue breakdown = json.value(QLatin1String("breakdown"));
    // An absent or null breakdown leaves the list empty; any other value that is not a list is
    // refused.
    if (!breakdown.isUndefined() && !breakdown.isNull()) {
        if (!breakdown.isArray())
            JsonReader::wrongType("breakdown", breakdown, "List");
        for (const JsonValue &entry : breakdown.toArray()) {
            // One entry that is not a map fails the whole report instead of being skipped.
            if (!entry.isMap())
                JsonReader::wrongType("breakdown", entry, "Map");
            // All entries share one list, so two entries with a bad rate add "taxRate" twice.
            report.breakdown.append(TaxBreakdownEntry::fromJson(entry.toMap(), unreadable));
        }
    }
    // The totals are taken as sent, not summed from the breakdown, so the two may differ.
    report.totalTaxable = number(json, "totalTaxable", unreadable);
    report.totalTax = number(json, "totalTax", unreadable);
    return report;
}

} // namespace corvanta
