#include "domain/product_json.h"

#include "domain/json_dom.h"
#include "domain/json_reader.h"

#include <array>
#include <cmath>
#include <optional>

namespace corvanta {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

enum Field {
    kId,
    kStoreId,
    kName,
    kSku,
    kBarcode,
    kCategory,
    kBrand,
    kCostPrice,
    kSellingPrice,
    kPromoPrice,
    kPromoStartsAt,
    kPromoEndsAt,
    kStock,
    kLowStockThreshold,
    kUnit,
    kIsActive,
    kCreatedAt,
    kUpdatedAt,
    kIsCustomBarcode,
    kIsLooseGood,
    kTaxRate,
    kImageUrl,
    kFieldCount
};

// In the order the backend and Product::toJson write them.
constexpr std::array<std::string_view, kFieldCount> kNames = {"id",
                                                              "storeId",
                                                              "name",
                                                              "sku",
                                                              "barcode",
                                                              "category",
                                                              "brand",
                                                              "costPrice",
                                                              "sellingPrice",
                                                              "promoPrice",
                                                              "promoStartsAt",
                                                              "promoEndsAt",
                                                              "stock",
                                                              "lowStockThreshold",
                                                              "unit",
                                                              "isActive",
                                                              "createdAt",
                                                              "updatedAt",
                                                              "isCustomBarcode",
                                                              "isLooseGood",
                                                              "taxRate",
                                                              "imageUrl"};

// Thrown inside the fast reading when a value needs more than the common forms; the general
// reader then decides, so that loose forms and every failure come out as Product::fromJson has
// them.
struct Unusual
{
};

int fieldOf(std::string_view key, int expected)
{
    if (expected < kFieldCount && kNames[size_t(expected)] == key)
        return expected;
    for (int field = 0; field < kFieldCount; ++field) {
        if (kNames[size_t(field)] == key)
            return field;
    }
    return -1;
}

// The product's values by field; a null counts as absent, as it does for JsonReader.
class Fields
{
public:
    explicit Fields(simdjson::dom::object object)
    {
        int expected = 0;
        for (const auto field : object) {
            const int index = fieldOf(field.key, expected);
            if (index < 0)
                continue;
            // A repeated key keeps its last value in the JSON model: rare enough to leave.
            if (_seen[size_t(index)])
                throw Unusual{};
            _seen[size_t(index)] = true;
            if (!field.value.is_null()) {
                _values[size_t(index)] = field.value;
                _present[size_t(index)] = true;
            }
            expected = index + 1;
        }
    }

    std::optional<element> operator[](Field field) const
    {
        if (!_present[size_t(field)])
            return std::nullopt;
        return _values[size_t(field)];
    }

private:
    std::array<element, kFieldCount> _values{};
    std::array<bool, kFieldCount> _present{};
    std::array<bool, kFieldCount> _seen{};
};

template <typename T>
T orUnusual(const std::optional<T> &value)
{
    if (!value)
        throw Unusual{};
    return *value;
}

std::optional<QString> stringOrNull(const Fields &fields, Field field)
{
    const std::optional<element> value = fields[field];
    if (!value)
        return std::nullopt;
    if (value->type() != element_type::STRING)
        throw Unusual{};
    return json_dom::text(value->get_string().value_unsafe());
}

std::optional<double> numberOrNull(const Fields &fields, Field field)
{
    const std::optional<element> value = fields[field];
    if (!value)
        return std::nullopt;
    switch (value->type()) {
    case element_type::INT64:
        return double(value->get_int64().value_unsafe());
    case element_type::UINT64:
        return double(value->get_uint64().value_unsafe());
    case element_type::DOUBLE: {
        const double number = value->get_double().value_unsafe();
        if (std::isfinite(number))
            return number;
        throw Unusual{};
    }
    default:
        throw Unusual{};
    }
}

std::optional<qint64> integerOrNull(const Fields &fields, Field field)
{
    const std::optional<element> value = fields[field];
    if (!value)
        return std::nullopt;
    if (value->type() == element_type::INT64)
        return value->get_int64().value_unsafe();
    const double truncated = std::trunc(*numberOrNull(fields, field));
    // Doubles at or beyond 2^63 have no 64-bit integer.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        throw Unusual{};
    return qint64(truncated);
}

bool flag(const Fields &fields, Field field)
{
    const std::optional<element> value = fields[field];
    if (!value || value->type() != element_type::BOOL)
        throw Unusual{};
    return value->get_bool().value_unsafe();
}

std::optional<Instant> dateOrNull(const Fields &fields, Field field)
{
    const std::optional<QString> text = stringOrNull(fields, field);
    if (!text)
        return std::nullopt;
    return orUnusual(parseIsoInstant(*text));
}

Product read(const Fields &fields)
{
    Product product;
    product.id = orUnusual(stringOrNull(fields, kId));
    product.storeId = orUnusual(stringOrNull(fields, kStoreId));
    product.name = orUnusual(stringOrNull(fields, kName));
    product.sku = orUnusual(stringOrNull(fields, kSku));
    product.barcode = stringOrNull(fields, kBarcode);
    product.category = stringOrNull(fields, kCategory);
    product.brand = stringOrNull(fields, kBrand);
    product.costPrice = orUnusual(numberOrNull(fields, kCostPrice));
    product.sellingPrice = orUnusual(numberOrNull(fields, kSellingPrice));
    product.promoPrice = numberOrNull(fields, kPromoPrice);
    product.promoStartsAt = dateOrNull(fields, kPromoStartsAt);
    product.promoEndsAt = dateOrNull(fields, kPromoEndsAt);
    product.stock = numberOrNull(fields, kStock).value_or(0.0);
    product.lowStockThreshold = integerOrNull(fields, kLowStockThreshold).value_or(0);
    product.unit = orUnusual(stringOrNull(fields, kUnit));
    product.isActive = flag(fields, kIsActive);
    product.createdAt = orUnusual(dateOrNull(fields, kCreatedAt));
    product.updatedAt = orUnusual(dateOrNull(fields, kUpdatedAt));
    product.isCustomBarcode = flag(fields, kIsCustomBarcode);
    product.isLooseGood = flag(fields, kIsLooseGood);
    product.taxRate = numberOrNull(fields, kTaxRate);
    product.imageUrl = stringOrNull(fields, kImageUrl);
    return product;
}

Product readThroughJsonModel(QByteArrayView text)
{
    const JsonValue value = parseJson(QByteArray::fromRawData(text.data(), text.size()));
    if (!value.isMap())
        throw MalformedResponseException(QStringLiteral("a product is not an object"));
    return Product::fromJson(value.toMap());
}

} // namespace

Product productFromJsonText(QByteArrayView text)
{
    // One parser per thread: it keeps its buffers between products.
    thread_local simdjson::dom::parser parser;
    const element root = json_dom::parse(parser, text.data(), size_t(text.size()));
    if (root.type() == element_type::OBJECT) {
        try {
            return read(Fields(root.get_object().value_unsafe()));
        } catch (const Unusual &) {
        }
    }
    return readThroughJsonModel(text);
}

} // namespace corvanta
