// Reading a page of 20,000 products: the project's JSON layer (parseJson + JsonReader) against
// Qt's JSON classes over the same bytes. Both sides read every field into the same local struct
// and read dates with the same ISO-8601 reader, so the difference is the JSON layer. Then the
// catalogue's own readers of the text, for that page and for a change feed of 100,000 products.
// Last, writing those products' texts one by one, as the product cache stores them, beside Qt's
// compact writer.

#include "core/offline/catalog_page_json.h"
#include "core/offline/json_array_text.h"
#include "domain/instant.h"
#include "domain/json.h"
#include "domain/json_reader.h"
#include "domain/product_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

#include <optional>
#include <vector>

using namespace corvanta;

namespace {

// Also sets the "total" that page() writes, while the "limit" there is a literal 20000 that does
// not follow a change made here.
constexpr int kProducts = 20000;
constexpr int kChangedProducts = 100000;

// The optional fields, brand apart, are those that productList() sometimes writes as null. A field
// added here has to be written there and read by both readOurs() and readQt(), or the two sides no
// longer do the same work.
struct ProductFields
{
    QString id;
    QString storeId;
    QString name;
    QString sku;
    std::optional<QString> barcode;
    std::optional<QString> category;
    std::optional<QString> brand;
    double costPrice = 0;
    double sellingPrice = 0;
    std::optional<double> promoPrice;
    std::optional<Instant> promoStartsAt;
    std::optional<Instant> promoEndsAt;
    double stock = 0;
    qint64 lowStockThreshold = 0;
    QString unit;
    bool isActive = false;
    Instant createdAt;
    Instant updatedAt;
    bool isCustomBarcode = false;
    bool isLooseGood = false;
    std::optional<double> taxRate;
    std::optional<QString> imageUrl;
};

// The products as the backend writes them, comma-separated.
QByteArray productList(int count)
{
    QByteArray page;
    for (int i = 0; i < count; ++i) {
        // The comma goes before each product but the first, so the list has no trailing comma and
        // callers only add the brackets.
        if (i > 0)
            page += ',';
        // The cycles differ in length, so that nulls, fractions and flags fall in many
        // combinations: product 0 has a promotion, is sold by the kg and has no barcode, while
        // product 1 has barcode 8901000000001, cost 10.25 and no promotion.
        const bool promo = i % 5 == 0;
        const bool loose = i % 7 == 0;
        // Each arg() fills the lowest-numbered marker left, wherever it stands, so the calls must
        // keep the order of %1 to %17; the barcode and image texts fill their own %1 before they
        // are passed in. Whole prices come out as 10, others as 10.25. The dates come without a
        // zone, and with seconds, milliseconds or microseconds before a Z, so the date reader
        // meets each form. The day, 1 + i % 28 padded to two digits, stays within 01 to 28 and so
        // exists in every month.
        page +=
            QStringLiteral(
                R"({"id":"prod-%1","storeId":"store-1","name":"Product number %1 – ডাল",)"
                R"("sku":"SKU-%1","barcode":%2,"category":%3,"brand":"Brand %4",)"
                R"("costPrice":%5,"sellingPrice":%6,"promoPrice":%7,"promoStartsAt":%8,)"
                R"("promoEndsAt":%9,"stock":%10,"lowStockThreshold":%11,"unit":"%12",)"
                R"("isActive":true,"createdAt":"2024-01-%13T08:30:00.000Z",)"
                R"("updatedAt":"2025-03-%13T17:45:12.345678Z","isCustomBarcode":%14,)"
                R"("isLooseGood":%15,"taxRate":%16,"imageUrl":%17})")
                .arg(i)
                .arg(i % 3 == 0 ? QStringLiteral("null")
                                : QStringLiteral("\"%1\"").arg(8901000000000LL + i))
                .arg(i % 4 == 0 ? QStringLiteral("null") : QStringLiteral("\"Groceries\""))
                .arg(i % 50)
                .arg(10 + (i % 900) * 0.25)
                .arg(12.5 + (i % 900) * 0.25)
                .arg(promo ? QStringLiteral("9.99") : QStringLiteral("null"))
                .arg(promo ? QStringLiteral("\"2025-03-01T00:00:00\"") : QStringLiteral("null"))
                .arg(promo ? QStringLiteral("\"2025-03-31T23:59:59Z\"") : QStringLiteral("null"))
                .arg(loose ? QString::number(12.375 + i % 10) : QString::number(i % 300))
                .arg(i % 20)
                .arg(loose ? QStringLiteral("kg") : QStringLiteral("pcs"))
                .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                .arg(i % 11 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(loose ? QStringLiteral("true") : QStringLiteral("false"))
                .arg(i % 2 == 0 ? QStringLiteral("5") : QStringLiteral("null"))
                .arg(i % 6 == 0 ? QStringLiteral("\"https://img.example/p/%1.jpg\"").arg(i)
                                : QStringLiteral("null"))
                .toUtf8();
    }
    return page;
}

// Built at the first call and kept until the program ends, so the library can call a benchmark
// again with another iteration count without paying for the text twice, and views into it stay
// valid.
const QByteArray &page()
{
    static const QByteArray bytes = "{\"data\":[" + productList(kProducts) +
                                    "],\"total\":" + QByteArray::number(kProducts) +
                                    ",\"page\":1,\"limit\":20000,\"totalPages\":1}";
    return bytes;
}

// A change feed's answer: every product changed, and as many deleted.
const QByteArray &deltaPage()
{
    // The lambda lets the list of deleted ids be built in a loop and freed again, while the
    // finished text is still set only once.
    static const QByteArray bytes = [] {
        QByteArray deleted;
        // The separating comma is part of the opening text, which gives "gone-0","gone-1" and so
        // on; none of these ids is also among the changed products, which start with "prod-".
        for (int i = 0; i < kChangedProducts; ++i)
            deleted += (i > 0 ? ",\"gone-" : "\"gone-") + QByteArray::number(i) + '"';
        return "{\"changed\":[" + productList(kChangedProducts) + "],\"deletedIds\":[" + deleted +
               "],\"cursor\":{\"updatedAt\":\"2025-03-28T17:45:12.345678Z\",\"id\":\"prod-9\"},"
               "\"hasMore\":false}";
    }();
    return bytes;
}

// Looks up each of the 22 fields by its key in the decoded map, so its cost is the lookups and
// conversions, not the parsing.
ProductFields readOurs(const JsonObject &json)
{
    using namespace JsonReader;
    ProductFields p;
    p.id = str(json, "id");
    p.storeId = str(json, "storeId");
    p.name = str(json, "name");
    p.sku = str(json, "sku");
    p.barcode = strOrNull(json, "barcode");
    p.category = strOrNull(json, "category");
    p.brand = strOrNull(json, "brand");
    p.costPrice = dbl(json, "costPrice");
    p.sellingPrice = dbl(json, "sellingPrice");
    p.promoPrice = dblOrNull(json, "promoPrice");
    p.promoStartsAt = dateOrNull(json, "promoStartsAt");
    p.promoEndsAt = dateOrNull(json, "promoEndsAt");
    p.stock = dbl(json, "stock", 0.0);
    p.lowStockThreshold = integer(json, "lowStockThreshold", 0);
    p.unit = str(json, "unit");
    p.isActive = flag(json, "isActive");
    p.createdAt = date(json, "createdAt");
    p.updatedAt = date(json, "updatedAt");
    p.isCustomBarcode = flag(json, "isCustomBarcode");
    p.isLooseGood = flag(json, "isLooseGood");
    p.taxRate = dblOrNull(json, "taxRate");
    p.imageUrl = strOrNull(json, "imageUrl");
    return p;
}

// A key that is absent gives an undefined value, which is no string either, so a missing field and
// a null both end as nullopt.
std::optional<QString> qtStringOrNull(const QJsonValue &value)
{
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// Qt counts whole numbers as doubles too, so a tax rate written as 5 is read as 5.0 and only null,
// absent or other types give nullopt.
std::optional<double> qtDoubleOrNull(const QJsonValue &value)
{
    return value.isDouble() ? std::optional<double>(value.toDouble()) : std::nullopt;
}

// The type is checked first, so the null promotion dates of four products in five never reach the
// date parser.
std::optional<Instant> qtDateOrNull(const QJsonValue &value)
{
    return value.isString() ? parseIsoInstant(value.toString()) : std::nullopt;
}

// Takes the same fields in the same order as readOurs(). Where a plain field is absent or of
// another type, Qt's conversions give an empty string, 0 or false.
ProductFields readQt(const QJsonObject &json)
{
    ProductFields p;
    p.id = json.value(QLatin1String("id")).toString();
    p.storeId = json.value(QLatin1String("storeId")).toString();
    p.name = json.value(QLatin1String("name")).toString();
    p.sku = json.value(QLatin1String("sku")).toString();
    p.barcode = qtStringOrNull(json.value(QLatin1String("barcode")));
    p.category = qtStringOrNull(json.value(QLatin1String("category")));
    p.brand = qtStringOrNull(json.value(QLatin1String("brand")));
    p.costPrice = json.value(QLatin1String("costPrice")).toDouble();
    p.sellingPrice = json.value(QLatin1String("sellingPrice")).toDouble();
    p.promoPrice = qtDoubleOrNull(json.value(QLatin1String("promoPrice")));
    p.promoStartsAt = qtDateOrNull(json.value(QLatin1String("promoStartsAt")));
    p.promoEndsAt = qtDateOrNull(json.value(QLatin1String("promoEndsAt")));
    p.stock = json.value(QLatin1String("stock")).toDouble();
    p.lowStockThreshold = json.value(QLatin1String("lowStockThreshold")).toInteger();
    p.unit = json.value(QLatin1String("unit")).toString();
    p.isActive = json.value(QLatin1String("isActive")).toBool();
    // The struct holds a plain Instant here, so a date that cannot be read becomes a default one
    // instead of nullopt.
    p.createdAt = qtDateOrNull(json.value(QLatin1String("createdAt"))).value_or(Instant{});
    p.updatedAt = qtDateOrNull(json.value(QLatin1String("updatedAt"))).value_or(Instant{});
    p.isCustomBarcode = json.value(QLatin1String("isCustomBarcode")).toBool();
    p.isLooseGood = json.value(QLatin1String("isLooseGood")).toBool();
    p.taxRate = qtDoubleOrNull(json.value(QLatin1String("taxRate")));
    p.imageUrl = qtStringOrNull(json.value(QLatin1String("imageUrl")));
    return p;
}

void BM_ReadPage_ParseJsonAndJsonReader(benchmark::State &state)
{
    const QByteArray &bytes = page(); // built before the clock starts
    for (auto _ : state) {
        // Everything made in the loop body is also freed in it, so the time includes tearing down
        // the decoded model and the products; the Qt benchmark counts its own in the same way.
        const JsonObject root = parseJson(bytes).toMap();
        const QList<JsonObject> data = JsonReader::objects(root, "data");
        std::vector<ProductFields> products;
        // Reserving keeps the vector's regrowth, which has nothing to do with JSON, out of the
        // time.
        products.reserve(size_t(data.size()));
        for (const JsonObject &item : data)
            products.push_back(readOurs(item));
        // Makes the result count as used, so that the compiler cannot drop the work that filled
        // it.
        benchmark::DoNotOptimize(products.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ReadPage_QJsonDocument(benchmark::State &state)
{
    const QByteArray &bytes = page(); // built before the clock starts
    for (auto _ : state) {
        // Text that does not parse would give an empty object here and thus no products, not an
        // error.
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        const QJsonArray data = root.value(QLatin1String("data")).toArray();
        std::vector<ProductFields> products;
        products.reserve(size_t(data.size()));
        for (const QJsonValue &item : data)
            products.push_back(readQt(item.toObject()));
        benchmark::DoNotOptimize(products.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The product reader that skips the JSON model, over the texts of the page's products one by
// one, as a cold load of the offline catalogue reads them.
void BM_ReadPage_ProductFromJsonText(benchmark::State &state)
{
    const QByteArray &bytes = page(); // built before the clock starts
    // The first '[' opens "data" at index 8 and the last ']' closes it, because neither the
    // product texts nor the fields after the array hold a bracket. Adding an array elsewhere in
    // page() would break this cut.
    const qsizetype begin = bytes.indexOf('[');
    const qsizetype end = bytes.lastIndexOf(']') + 1;
    // A view, not a copy: the elements found below point into the static page. Only 61 bytes of
    // the page lie outside it, so counting the whole page as processed hardly changes the rate.
    const QByteArrayView data(bytes.constData() + begin, end - begin);
    for (auto _ : state) {
        const QList<QByteArrayView> elements = jsonArrayElements(data).value();
        // Fills the domain's Product, not ProductFields, so the time covers a different target
        // type from the two benchmarks above.
        std::vector<Product> products;
        products.reserve(size_t(elements.size()));
        for (const QByteArrayView element : elements)
            products.push_back(productFromJsonText(element));
        benchmark::DoNotOptimize(products.data());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// Whether the reader of the text gives the very products that the JSON model gives.
bool readsAsTheJsonModel(const CatalogPage &read, const QByteArray &bytes)
{
    const QList<JsonObject> data = JsonReader::objects(parseJson(bytes).toMap(), "data");
    // Also keeps the index below within both lists, which are compared position by position.
    if (data.size() != read.items.size())
        return false;
    for (qsizetype i = 0; i < data.size(); ++i) {
        // Both products are written by the same toJson(), so a difference in the bytes comes from
        // the reading.
        if (toJsonBytes(read.items[i].toJson()) != toJsonBytes(Product::fromJson(data[i]).toJson()))
            return false;
    }
    return true;
}

// The catalogue's reader of a page, one pass over the text into products, as a page of GET
// "/products" reaches the client.
void BM_ReadPage_CatalogPageFromJson(benchmark::State &state)
{
    const QByteArray &bytes = page(); // built before the clock starts
    // Runs before the loop and so outside the clock, but again at each call of the function; a
    // mismatch reports an error instead of a time for wrong results.
    if (!readsAsTheJsonModel(catalogPageFromJson(bytes), bytes)) {
        state.SkipWithError("the page reads otherwise than through the JSON model");
        return;
    }
    for (auto _ : state) {
        const CatalogPage read = catalogPageFromJson(bytes);
        benchmark::DoNotOptimize(read.items.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The check the HTTP client makes of a JSON body that it hands on as bytes.
void BM_ReadPage_CheckJsonOnly(benchmark::State &state)
{
    const QByteArray &bytes = page();
    // Nothing is taken from the call, so no fields or products are built on this side.
    for (auto _ : state)
        checkJson(bytes);
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// A change feed's answer through the JSON model, as the refresh read it before.
void BM_ReadDelta_ParseJson(benchmark::State &state)
{
    const QByteArray &bytes = deltaPage(); // built before the clock starts
    for (auto _ : state) {
        const JsonObject answer = parseJson(bytes).toMap();
        // The changed products stay JSON objects, as in the DeltaPage read below, so neither of
        // the two benchmarks pays for turning them into Product.
        QList<JsonObject> changed;
        for (const JsonValue &product : answer.value(QLatin1String("changed")).toArray()) {
            if (product.isMap())
                changed.append(product.toMap());
        }
        QStringList deletedIds;
        for (const JsonValue &id : answer.value(QLatin1String("deletedIds")).toArray()) {
            if (id.isString())
                deletedIds.append(id.toString());
        }
        benchmark::DoNotOptimize(changed.constData());
        benchmark::DoNotOptimize(deletedIds.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_ReadDelta_DeltaPageFromJson(benchmark::State &state)
{
    const QByteArray &bytes = deltaPage(); // built before the clock starts
    // This page and the decoded model live until the function returns, so building and freeing
    // them both fall outside the clock.
    const DeltaPage checked = deltaPageFromJson(bytes);
    const JsonObject decoded = parseJson(bytes).toMap();
    // The objects are gathered into an array so that both sides of the comparison go through the
    // same writer as one value.
    JsonArray changed;
    for (const JsonObject &product : checked.changed)
        changed.append(product);
    // Written out, so that key order and 12 against 12.0 count.
    if (toJsonBytes(decoded.value(QLatin1String("changed"))) != toJsonBytes(changed) ||
        JsonReader::stringsOrNull(decoded, "deletedIds") != checked.deletedIds) {
        state.SkipWithError("the change feed reads otherwise than through the JSON model");
        return;
    }
    for (auto _ : state) {
        const DeltaPage read = deltaPageFromJson(bytes);
        benchmark::DoNotOptimize(read.changed.constData());
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

// The decoding step alone, without reading fields.
void BM_DecodeOnly_ParseJson(benchmark::State &state)
{
    const QByteArray &bytes = page();
    // The decoded value is a temporary freed at the end of the statement, so freeing it is timed
    // too. Set against the matching BM_ReadPage time, this shows what reading the fields adds.
    for (auto _ : state)
        benchmark::DoNotOptimize(parseJson(bytes));
}

void BM_DecodeOnly_QJsonDocument(benchmark::State &state)
{
    const QByteArray &bytes = page();
    for (auto _ : state)
        benchmark::DoNotOptimize(QJsonDocument::fromJson(bytes));
}

// Each product of the page written as its own text.
void BM_WriteProducts_ToJsonBytes(benchmark::State &state)
{
    // Decoded once before the loop, so only the writing is timed.
    const JsonArray products = parseJson(page()).toMap().value(QLatin1String("data")).toArray();
    for (auto _ : state) {
        for (const JsonValue &product : products)
            benchmark::DoNotOptimize(toJsonBytes(product));
    }
    // The rate is products per second, and the inversion makes it seconds per product: 20,000
    // products in 20 ms give 1e-6, which the console shows with a micro prefix.
    state.counters["us_per_product"] = benchmark::Counter(
        double(products.size()) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_WriteProducts_QJsonDocument(benchmark::State &state)
{
    // QJsonObject keeps its keys sorted, so Qt writes the fields in another order than the page
    // has them.
    const QJsonArray products =
        QJsonDocument::fromJson(page()).object().value(QLatin1String("data")).toArray();
    for (auto _ : state) {
        // Each object is wrapped in a document of its own to be written, and that wrapping is part
        // of the time.
        for (const QJsonValue &product : products)
            benchmark::DoNotOptimize(
                QJsonDocument(product.toObject()).toJson(QJsonDocument::Compact));
    }
    state.counters["us_per_product"] = benchmark::Counter(
        double(products.size()) * double(state.iterations()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

} // namespace

// The unit changes only how times are shown. Benchmarks run in the order registered here, and the
// first to ask for a text builds it.
BENCHMARK(BM_ReadPage_ParseJsonAndJsonReader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPage_QJsonDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPage_ProductFromJsonText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPage_CatalogPageFromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPage_CheckJsonOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDelta_ParseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDelta_DeltaPageFromJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly_ParseJson)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeOnly_QJsonDocument)->Unit(benchmark::kMillisecond);
// One iteration writes all 20,000 products, so the milliseconds are for the whole page and the
// counter gives the cost of one.
BENCHMARK(BM_WriteProducts_ToJsonBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteProducts_QJsonDocument)->Unit(benchmark::kMillisecond);
