/*
 * Reads products straight from JSON text, without decoding each into a JsonObject first. productOf
 * collects an object's values by field in Fields, and read converts them when they have the common
 * forms. Anything else throws Unusual, upon which the object is decoded and left to
 * Product::fromJson, so both ways must agree on what they accept. SharedTexts lets the products of
 * a list share their repeated texts. The elements live in a parser, so a product has to be
 * finished before that parser is used again.
 */
#include "domain/product_json.h"

#include "domain/json_dom.h"
#include "domain/json_reader.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <unordered_map>

namespace corvanta {

namespace {

using simdjson::dom::element;
using simdjson::dom::element_type;

// The values index kNames and the arrays of Fields, so a new field needs its name at the same
// place there; kFieldCount stays last.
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

// Tries the expected field first, so keys in the usual order cost one comparison each. If
// "category" is left out after "barcode", expected is 5, "brand" does not match there, the scan
// finds it at 6, and "costPrice" is again found at once at 7. An unknown key gives -1 after a full
// scan.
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
            // Unknown members are ignored, and expected stays, so one extra key does not upset the
            // order.
            if (index < 0)
                continue;
            // A repeated key keeps its last value in the JSON model: rare enough to leave.
            if (_seen[size_t(index)])
                throw Unusual{};
            // Set for a null too, so that a null followed by a value under the same key still
            // counts as a repeat.
            _seen[size_t(index)] = true;
            if (!field.value.is_null()) {
                _values[size_t(index)] = field.value;
                _present[size_t(index)] = true;
            }
            // Reaches kFieldCount after the last field, which is why fieldOf checks the bound
            // before it looks up the name.
            expected = index + 1;
        }
    }

    // The presence flag has to be checked first: without it a default-made element would pass for
    // a value.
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

// For values a product must have. An absent one becomes Unusual, so that Product::fromJson raises
// the failure and words it.
template <typename T>
T orUnusual(const std::optional<T> &value)
{
    if (!value)
        throw Unusual{};
    return *value;
}

// The texts that repeat across the products of one list (the store, units, categories, brands),
// made once and shared by the products that carry them.
class SharedTexts
{
public:
    QString text(std::string_view utf8)
    {
        // Looked up by the view itself, without making a std::string; the transparent Hash and
        // std::equal_to<> allow that. The QString handed out shares its data with the stored one.
        if (const auto found = _texts.find(utf8); found != _texts.end())
            return found->second;
        QString made = json_dom::text(utf8);
        // A list of texts that all differ must not keep each twice.
        if (_texts.size() < kMaxTexts)
            _texts.emplace(std::string(utf8), made);
        // Once 4096 texts are stored, new ones are made at each call, while the stored ones are
        // still found.
        return made;
    }

private:
    static constexpr size_t kMaxTexts = 4096;

    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>{}(text);
        }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> _texts;
};

// The view points into memory of the parser, so it must become a QString before the next parse.
std::optional<std::string_view> utf8OrNull(const Fields &fields, Field field)
{
    const std::optional<element> value = fields[field];
    if (!value)
        return std::nullopt;
    if (value->type() != element_type::STRING)
        throw Unusual{};
    return value->get_string().value_unsafe();
}

std::optional<QString> stringOrNull(const Fields &fields, Field field)
{
    const std::optional<std::string_view> utf8 = utf8OrNull(fields, field);
    if (!utf8)
        return std::nullopt;
    return json_dom::text(*utf8);
}

// Without a store each text is made anew; a product read by itself has no others to share with.
std::optional<QString> sharedOrNull(const Fields &fields, Field field, SharedTexts *shared)
{
    if (!shared)
        return stringOrNull(fields, field);
    const std::optional<std::string_view> utf8 = utf8OrNull(fields, field);
    if (!utf8)
        return std::nullopt;
    return shared->text(*utf8);
}

// Integers of either sign type become doubles, as in JsonReader. A numeric text such as "12.5"
// ends in the default case and is then read by Product::fromJson.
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
    // Taken as it is, since a double would lose digits beyond 2^53.
    if (value->type() == element_type::INT64)
        return value->get_int64().value_unsafe();
    // The value is present, so the optional cannot be empty here; a value that is no number throws
    // Unusual inside numberOrNull. 12.9 gives 12, as in JsonReader.
    const double truncated = std::trunc(*numberOrNull(fields, field));
    // Doubles at or beyond 2^63 have no 64-bit integer.
    if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
        throw Unusual{};
    return qint64(truncated);
}

// An absent flag is Unusual as well, because Product::fromJson has no fallback for flags. The
// forms 1, 0, "true" and "false" are also left to it.
bool flag(const Fields &fields, Field field)
{
    const std::optional<element> value = fields[field];
    if (!value || value->type() != element_type::BOOL)
        throw Unusual{};
    return value->get_bool().value_unsafe();
}

std::optional<Instant> dateOrNull(const Fields &fields, Field field)
{
    const std::optional<std::string_view> utf8 = utf8OrNull(fields, field);
    if (!utf8)
        return std::nullopt;
    // Tried on the bytes first, which spares a QString for most dates in the common form; other
    // forms go to parseIsoInstant, the parser that JsonReader uses.
    if (const std::optional<Instant> common = parseCommonIsoInstant(*utf8))
        return common;
    return orUnusual(parseIsoInstant(json_dom::text(*utf8)));
}

// Has to mirror Product::fromJson: the same members required, the same ones optional. A product
// that is read here never passes through that function, so a member added there but not here would
// silently keep its default.
Product read(const Fields &fields, SharedTexts *shared)
{
    Product product;
    product.id = orUnusual(stringOrNull(fields, kId));
    product.storeId = orUnusual(sharedOrNull(fields, kStoreId, shared));
    product.name = orUnusual(stringOrNull(fields, kName));
    product.sku = orUnusual(stringOrNull(fields, kSku));
    product.barcode = stringOrNull(fields, kBarcode);
    product.category = sharedOrNull(fields, kCategory, shared);
    product.brand = sharedOrNull(fields, kBrand, shared);
    product.costPrice = orUnusual(numberOrNull(fields, kCostPrice));
    product.sellingPrice = orUnusual(numberOrNull(fields, kSellingPrice));
    product.promoPrice = numberOrNull(fields, kPromoPrice);
    product.promoStartsAt = dateOrNull(fields, kPromoStartsAt);
    product.promoEndsAt = dateOrNull(fields, kPromoEndsAt);
    // The same fallbacks as in Product::fromJson: an absent stock or threshold is 0.
    product.stock = numberOrNull(fields, kStock).value_or(0.0);
    product.lowStockThreshold = integerOrNull(fields, kLowStockThreshold).value_or(0);
    product.unit = orUnusual(sharedOrNull(fields, kUnit, shared));
    product.isActive = flag(fields, kIsActive);
    product.createdAt = orUnusual(dateOrNull(fields, kCreatedAt));
    product.updatedAt = orUnusual(dateOrNull(fields, kUpdatedAt));
    product.isCustomBarcode = flag(fields, kIsCustomBarcode);
    product.isLooseGood = flag(fields, kIsLooseGood);
    product.taxRate = numberOrNull(fields, kTaxRate);
    product.imageUrl = stringOrNull(fields, kImageUrl);
    return product;
}

// Read from the element where its values take the common forms, else by Product::fromJson over
// the decoded object, so that loose forms and every failure come out as it has them.
Product productOf(element object, SharedTexts *shared)
{
    try {
        // The Fields object is a temporary, but it lives until read has returned. Texts already
        // stored in shared when Unusual is thrown stay there for later products.
        return read(Fields(object.get_object().value_unsafe()), shared);
    } catch (const Unusual &) {
    }
    return Product::fromJson(json_dom::value(object).toMap());
}

} // namespace

namespace {

Product productFromText(QByteArrayView text, SharedTexts *shared)
{
    // One parser per thread: it keeps its buffers between products.
    thread_local simdjson::dom::parser parser;
    // This parser is separate from documentParser, so reading one product does not end the life of
    // elements held from a large document.
    const element root = json_dom::parse(parser, text.data(), size_t(text.size()));
    if (root.type() != element_type::OBJECT)
        throw MalformedResponseException(QStringLiteral("a product is not an object"));
    return productOf(root, shared);
}

} // namespace

Product productFromJsonText(QByteArrayView text)
{
    return productFromText(text, nullptr);
}

// Wraps SharedTexts, which is local to this file, so that callers can hold a store across several
// calls.
struct SharedProductTexts::Texts
{
    SharedTexts texts;
};

SharedProductTexts::SharedProductTexts()
    : _texts(std::make_unique<Texts>())
{}

// Defaulted here, after Texts is complete, because a std::unique_ptr can destroy its object only
// where the type is known in full.
SharedProductTexts::~SharedProductTexts() = default;

// Adds to the store while reading, and the store has no lock, so one store must not serve two
// threads at once.
Product productFromJsonText(QByteArrayView text, SharedProductTexts &shared)
{
    return productFromText(text, &shared._texts->texts);
}

// Elements that are no objects are skipped, but an object that is not a valid product raises and
// ends the whole list. withLongTexts and texts stay empty here.
std::optional<JsonList<Product>> productListFromJsonText(QByteArrayView text, std::string_view key)
{
    const element root =
        json_dom::parse(json_dom::documentParser(), text.data(), size_t(text.size()));
    if (root.type() != element_type::OBJECT)
        return std::nullopt;
    JsonList<Product> list;
    const auto items = json_dom::arrayAndOthers(root.get_object().value_unsafe(), key, list.others);
    if (!items)
        return list;
    list.records.reserve(qsizetype(items->size()));
    // Lives for this one list, so its limit of 4096 texts starts afresh with every call.
    SharedTexts shared;
    for (const element item : *items) {
        if (item.type() == element_type::OBJECT)
            list.records.append(productOf(item, &shared));
    }
    return list;
}

} // namespace corvanta
