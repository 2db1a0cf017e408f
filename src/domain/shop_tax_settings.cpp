/*
 * Reads and writes tax settings as JSON and turns loose values into a tax mode or a rate. fromJson
 * starts from a default-constructed ShopTaxSettings and passes several of its fields as fallbacks,
 * so those defaults stand only in the struct. The typed readers treat null like a missing key and
 * report a wrong kind through JsonReader::wrongType, whereas parseTaxMode and asTaxRate settle for
 * none or 0.
 */
#include "domain/shop_tax_settings.h"

#include "domain/json_reader.h"
#include "domain/json_writer.h"

#include <array>
#include <cmath>

namespace corvanta {

namespace {

// parseTaxMode tries only these, so a mode left out would be read back as none.
constexpr std::array kTaxModes = {TaxMode::none, TaxMode::inclusive, TaxMode::exclusive};

// The value under the key, or nothing when the key is missing or null.
std::optional<JsonValue> present(const JsonObject &json, const char *key)
{
    const JsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value;
}

// Only finite numbers count: a rate is never infinite or not a number.
bool isNumber(const JsonValue &value)
{
    return value.isInteger() || (value.isDouble() && std::isfinite(value.toDouble()));
}

bool boolOr(const JsonObject &json, const char *key, bool fallback)
{
    const auto value = present(json, key);
    if (!value)
        return fallback;
    if (!value->isBool())
        JsonReader::wrongType(key, *value, "bool");
    return value->toBool();
}

std::optional<QString> optionalString(const JsonObject &json, const char *key)
{
    const auto value = present(json, key);
    if (!value)
        return std::nullopt;
    if (!value->isString())
        JsonReader::wrongType(key, *value, "String");
    return value->toString();
}

QString stringOr(const JsonObject &json, const char *key, const QString &fallback)
{
    return optionalString(json, key).value_or(fallback);
}

double numberOr(const JsonObject &json, const char *key, double fallback)
{
    const auto value = present(json, key);
    if (!value)
        return fallback;
    if (!isNumber(*value))
        JsonReader::wrongType(key, *value, "number");
    return value->toDouble();
}

QList<double> numbersOr(const JsonObject &json, const char *key, const QList<double> &fallback)
{
    const auto value = present(json, key);
    if (!value)
        return fallback;
    if (!value->isArray())
        JsonReader::wrongType(key, *value, "array of numbers");
    QList<double> numbers;
    // An empty array gives an empty list, not the fallback. A null or non-numeric item is reported
    // under the array's key.
    for (const JsonValue &item : value->toArray()) {
        if (!isNumber(item))
            JsonReader::wrongType(key, item, "array of numbers");
        numbers.append(item.toDouble());
    }
    return numbers;
}

} // namespace

QString taxModeWire(TaxMode mode)
{
    switch (mode) {
    case TaxMode::none:
        return QStringLiteral("none");
    case TaxMode::inclusive:
        return QStringLiteral("inclusive");
    case TaxMode::exclusive:
        return QStringLiteral("exclusive");
    }
    return QStringLiteral("none");
}

TaxMode parseTaxMode(const JsonValue &value)
{
    if (value.isString()) {
        const QString text = value.toString();
        for (const TaxMode mode : kTaxModes) {
            if (taxModeWire(mode) == text)
                return mode;
        }
    }
    return TaxMode::none;
}

// Numbers and numeric texts end in the same limiting overload, so 250 and "250" both give 100.
double asTaxRate(const JsonValue &value)
{
    if (isNumber(value))
        return asTaxRate(value.toDouble());
    if (value.isString())
        return asTaxRate(parseDecimal(value.toString()).value_or(0.0));
    return 0;
}

double asTaxRate(double rate)
{
    // Finiteness has to be tested first: NaN compares false with both bounds and would otherwise
    // be returned unchanged, and infinity would become 100.
    if (!std::isfinite(rate) || rate < 0)
        return 0;
    return rate > 100 ? 100 : rate;
}

TaxMode ShopTaxSettings::mode() const
{
    // The switch wins over the price form, so default settings give none although pricesIncludeTax
    // is true.
    if (!enabled)
        return TaxMode::none;
    return pricesIncludeTax ? TaxMode::inclusive : TaxMode::exclusive;
}

ShopTaxSettings ShopTaxSettings::fromJson(const JsonObject &json)
{
    ShopTaxSettings settings;
    // No kind is enforced here: a missing key, null, 1 or "true" leaves tax off without an error.
    settings.enabled = json.value(QLatin1String("enabled")).isTrue();
    settings.pricesIncludeTax = boolOr(json, "pricesIncludeTax", true);
    settings.taxId = optionalString(json, "taxId");
    // An empty text and a missing key thus give equal settings.
    if (settings.taxId && settings.taxId->isEmpty())
        settings.taxId.reset();
    // Only this rate takes numeric texts and is limited to 0 to 100; rates and standardRate must
    // be JSON numbers and keep the value sent.
    settings.defaultRate = asTaxRate(json.value(QLatin1String("defaultRate")));
    settings.label = stringOr(json, "label", settings.label);
    settings.idLabel = stringOr(json, "idLabel", settings.idLabel);
    settings.rates = numbersOr(json, "rates", settings.rates);
    settings.standardRate = numberOr(json, "standardRate", settings.standardRate);
    return settings;
}

// Writes the same keys that fromJson reads. The mode is left out because it is worked out from two
// of them.
JsonObject ShopTaxSettings::toJson() const
{
    JsonArray rateValues;
    for (const double rate : rates)
        rateValues.append(rate);
    JsonObject json;
    json.insert(QStringLiteral("enabled"), enabled);
    json.insert(QStringLiteral("taxId"), valueOrNull(taxId));
    json.insert(QStringLiteral("defaultRate"), defaultRate);
    json.insert(QStringLiteral("pricesIncludeTax"), pricesIncludeTax);
    json.insert(QStringLiteral("label"), label);
    json.insert(QStringLiteral("idLabel"), idLabel);
    json.insert(QStringLiteral("rates"), rateValues);
    json.insert(QStringLiteral("standardRate"), standardRate);
    return json;
}

} // namespace corvanta
