/*
 * Turns the backend's day-close JSON into records and does the cash arithmetic for closing the
 * drawer. Reading goes from DayCloseState down into the saved close and the breakdown, with shared
 * helpers for numbers and optional texts. The cash functions work on plain values and round
 * through toMoney, so their results are in cents.
 */
#include "core/shop/day_close.h"

#include "core/shop/money.h"
#include "domain/as_double.h"
#include "domain/json_reader.h"

namespace corvanta {

namespace {

double number(const JsonObject &json, const char *key)
{
    return asDouble(json.value(QLatin1String(key)));
}

// Any present value written as text; absent or null gives nothing.
std::optional<QString> optionalText(const JsonObject &json, const char *key)
{
    const JsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    // Strings are returned as they are; passing them on to the JSON writer would add quotes. Other
    // values, such as a numeric id, become their JSON text.
    if (value.isString())
        return value.toString();
    return QString::fromUtf8(toJsonBytes(value));
}

} // namespace

double expectedCash(const CashParts &parts)
{
    // Rounding once, after the whole sum, keeps rounding steps from adding up.
    return toMoney(parts.openingFloat + parts.cashSales + parts.cashOnCredit +
                   parts.cashCollections - parts.cashExpenses - parts.cashPurchases);
}

DifferenceKind differenceKind(double countedMinusExpected)
{
    // Rounding comes before the comparison so that floating-point residue does not count as a
    // difference: 0.004 is exact, while -0.01 is short.
    const double rounded = toMoney(countedMinusExpected);
    if (rounded > 0)
        return DifferenceKind::over;
    if (rounded < 0)
        return DifferenceKind::short_;
    return DifferenceKind::exact;
}

DayCloseRecord DayCloseRecord::fromJson(const JsonObject &json)
{
    DayCloseRecord record;
    record.id = optionalText(json, "id");
    record.businessDate = optionalText(json, "businessDate");
    record.openingFloat = number(json, "openingFloat");
    record.expectedCash = number(json, "expectedCash");
    record.countedCash = number(json, "countedCash");
    record.difference = number(json, "difference");
    record.notes = optionalText(json, "notes");
    record.userName = optionalText(json, "userName");
    return record;
}

CashBreakdown CashBreakdown::fromJson(const JsonObject &json)
{
    CashBreakdown breakdown;
    breakdown.cashSales = number(json, "cashSales");
    breakdown.cashOnCredit = number(json, "cashOnCredit");
    breakdown.cashCollections = number(json, "cashCollections");
    breakdown.cashExpenses = number(json, "cashExpenses");
    breakdown.cashPurchases = number(json, "cashPurchases");
    return breakdown;
}

DayCloseState DayCloseState::fromJson(const JsonObject &json)
{
    DayCloseState state;
    // A close or breakdown that cannot be read must not pass for an open day without movements.
    if (const std::optional<JsonObject> close = JsonReader::objOrNull(json, "close"))
        state.close = DayCloseRecord::fromJson(*close);
    // An absent or null breakdown is read as an empty object, so each movement becomes 0 through
    // the lenient number reading.
    state.breakdown =
        CashBreakdown::fromJson(JsonReader::objOrNull(json, "breakdown").value_or(JsonObject()));
    state.suggestedOpeningFloat = number(json, "suggestedOpeningFloat");
    return state;
}

} // namespace corvanta
