/*
 * Checks products, pages of products, promotion states and barcode records. Products are read from
 * loosely typed JSON, written in one strict form and read again, and the failure tests each spoil
 * one key of a minimal valid product, so that the message can come from that key alone. The
 * promotion test calls promoStatus with chosen instants instead of the clock, which lets it probe
 * the bounds to the microsecond.
 */
#include "domain/barcode_records.h"
#include "domain/paginated.h"
#include "domain/product.h"

#include "support/qt_printers.h"
#include "support/record_fixtures.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono;

namespace {

// Leaves out the optional keys, so it also shows their defaults. Removing a key or adding a bad
// one must be the sole fault in a case, so this text has to stay valid.
constexpr const char *kMinimal = R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1",
    "costPrice":70,"sellingPrice":80,"unit":"kg","isActive":true,
    "createdAt":"2024-03-01T08:00:00Z","updatedAt":"2024-03-02T09:30:00.000001Z",
    "isCustomBarcode":false,"isLooseGood":true})";

// The key must be one that kMinimal holds: removing any other changes nothing, and the read would
// then succeed instead of failing.
JsonObject without(const char *key)
{
    JsonObject json = object(kMinimal);
    json.remove(QLatin1String(key));
    return json;
}

} // namespace

TEST(Product, WritesEveryKeyAndReadsItBack)
{
    // Mixes the accepted forms: numbers and a flag as text, 1 for true, a time with an offset, one
    // without a zone and a bare date.
    const Product product = Product::fromJson(object(R"({"id":"p1","storeId":"s1","name":"Rice",
        "sku":"R-1","barcode":"8901234567890","category":"Grocery","brand":"Golden",
        "costPrice":"12.50","sellingPrice":80,"promoPrice":75.5,
        "promoStartsAt":"2024-03-05T10:20:30.5+06:00","promoEndsAt":"2024-03-31T23:59:59.999999",
        "stock":"12.25","lowStockThreshold":"7.9","unit":"kg","isActive":1,
        "createdAt":"2024-03-01","updatedAt":"2024-03-02T09:30:00.000001Z",
        "isCustomBarcode":"false","isLooseGood":true,"taxRate":5,
        "imageUrl":"https://img.test/rice.jpg"})"));
    EXPECT_EQ(product.costPrice, 12.5);
    // The text "7.9" is cut to 7, not rounded to 8, as the threshold is an integer.
    EXPECT_EQ(product.lowStockThreshold, 7);
    EXPECT_TRUE(product.isActive);
    // Six hours off 10:20:30.5 gives 04:20:30.5 in UTC.
    EXPECT_EQ(product.promoStartsAt, utc(2024, 3, 5, 4, 20, 30, 500000));
    // The written form is uniform whatever came in. promoEndsAt had no zone and keeps its clock
    // time with a Z added, so it was taken as UTC; the bare createdAt date becomes midnight.
    EXPECT_EQ(
        toJsonBytes(product.toJson()),
        QByteArray(R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1",)"
                   R"("barcode":"8901234567890","category":"Grocery","brand":"Golden",)"
                   R"("costPrice":12.5,"sellingPrice":80.0,"promoPrice":75.5,)"
                   R"("promoStartsAt":"2024-03-05T04:20:30.500Z",)"
                   R"("promoEndsAt":"2024-03-31T23:59:59.999999Z","stock":12.25,)"
                   R"("lowStockThreshold":7,"unit":"kg","isActive":true,)"
                   R"("createdAt":"2024-03-01T00:00:00.000Z",)"
                   R"("updatedAt":"2024-03-02T09:30:00.000001Z","isCustomBarcode":false,)"
                   R"("isLooseGood":true,"taxRate":5.0,"imageUrl":"https://img.test/rice.jpg"})"));

    // Absent stock and threshold become 0 and are written as such, while the other absent keys,
    // taxRate among them, stay unset and are written as null.
    const Product minimal = Product::fromJson(object(kMinimal));
    EXPECT_EQ(minimal.stock, 0.0);
    EXPECT_EQ(minimal.lowStockThreshold, 0);
    EXPECT_EQ(toJsonBytes(minimal.toJson()),
              QByteArray(R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1","barcode":null,)"
                         R"("category":null,"brand":null,"costPrice":70.0,"sellingPrice":80.0,)"
                         R"("promoPrice":null,"promoStartsAt":null,"promoEndsAt":null,)"
                         R"("stock":0.0,"lowStockThreshold":0,"unit":"kg","isActive":true,)"
                         R"("createdAt":"2024-03-01T08:00:00.000Z",)"
                         R"("updatedAt":"2024-03-02T09:30:00.000001Z","isCustomBarcode":false,)"
                         R"("isLooseGood":true,"taxRate":null,"imageUrl":null})"));

    // Writing, reading and writing again must give the same bytes. The instants are compared as
    // well, since equal text alone would not show a fraction lost before the first writing.
    for (const Product &original : {product, minimal}) {
        const QByteArray written = toJsonBytes(original.toJson());
        const Product again = Product::fromJson(parseJson(written).toMap());
        EXPECT_EQ(toJsonBytes(again.toJson()), written);
        EXPECT_EQ(again.updatedAt, original.updatedAt);
        EXPECT_EQ(again.promoEndsAt, original.promoEndsAt);
    }
}

TEST(Product, MalformedOrMissingValuesFailTheProduct)
{
    // Each key is taken out of an otherwise valid product, so the message must name that key and
    // the type it wants.
    const struct
    {
        const char *key;
        const char *want;
    } missing[] = {
        {"sku", R"(missing "sku" (want String))"},
        {"costPrice", R"(missing "costPrice" (want number))"},
        {"unit", R"(missing "unit" (want String))"},
        {"isActive", R"(missing "isActive" (want bool))"},
        {"createdAt", R"(missing "createdAt" (want ISO-8601))"},
        {"updatedAt", R"(missing "updatedAt" (want ISO-8601))"},
        {"isCustomBarcode", R"(missing "isCustomBarcode" (want bool))"},
        {"isLooseGood", R"(missing "isLooseGood" (want bool))"},
    };
    for (const auto &c : missing) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(failureOf([&] { Product::fromJson(without(c.key)); }), QString::fromUtf8(c.want));
    }

    // Values that convert elsewhere have limits: 1 is a valid flag but 2 is not, and a number is
    // not turned into a barcode text. "NaN" and "Infinity" are refused although some number
    // parsers accept them.
    const struct
    {
        const char *key;
        JsonValue value;
        const char *want;
    } mistyped[] = {
        {"lowStockThreshold", QStringLiteral("abc"),
         R"("lowStockThreshold" is String, want integer)"},
        {"stock", true, R"("stock" is bool, want number)"},
        {"promoPrice", QStringLiteral("NaN"), R"("promoPrice" is String, want number)"},
        {"promoEndsAt", QStringLiteral("31/03/2024"), R"("promoEndsAt" is String, want ISO-8601)"},
        {"taxRate", QStringLiteral("Infinity"), R"("taxRate" is String, want number)"},
        {"barcode", 8901234567890LL, R"("barcode" is int, want String?)"},
        {"isActive", 2, R"("isActive" is int, want bool)"},
    };
    for (const auto &c : mistyped) {
        SCOPED_TRACE(c.key);
        JsonObject json = object(kMinimal);
        // Replaces the key if kMinimal has it, as with isActive, and adds it otherwise.
        json.insert(QLatin1String(c.key), c.value);
        EXPECT_EQ(failureOf([&] { Product::fromJson(json); }), QString::fromUtf8(c.want));
    }
}

TEST(Product, WithStockChangesOnlyTheStock)
{
    const Product product = Product::fromJson(object(kMinimal));
    // Returns a changed copy; the original stays as it was.
    const Product changed = product.withStock(2.5);
    EXPECT_EQ(changed.stock, 2.5);
    // The minimal product has a stock of 0, so setting the copy back to 0 must give the original
    // text, which shows that no other written key moved.
    EXPECT_EQ(toJsonBytes(changed.withStock(0).toJson()), toJsonBytes(product.toJson()));
}

TEST(Product, PagesOfProducts)
{
    // The total of 42 counts more than the two items on this page, and 42 at 2 a page makes 21
    // pages. The extra "meta" key must not disturb the reading.
    const JsonObject json = object(R"({"data":[)"
                                   R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1",
        "costPrice":70,"sellingPrice":80,"unit":"kg","isActive":true,"createdAt":"2024-03-01",
        "updatedAt":"2024-03-01","isCustomBarcode":false,"isLooseGood":true},
        {"id":"p2","storeId":"s1","name":"Salt","sku":"S-1","costPrice":20,"sellingPrice":25,
        "unit":"pcs","isActive":true,"createdAt":"2024-03-01","updatedAt":"2024-03-01",
        "isCustomBarcode":false,"isLooseGood":false}],
        "total":42,"page":1,"limit":2,"totalPages":21,"meta":{"lowStock":3}})");
    // The page does not know how to read its items; the caller passes the function that does.
    const auto page = Paginated<Product>::fromJson(json, &Product::fromJson);
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[1].name, u"Salt");
    EXPECT_EQ(page.total, 42);
    EXPECT_EQ(page.totalPages, 21);

    // One bad item fails the whole page, with the item's own message. The page totals are missing
    // too, but the item is what gets reported.
    const JsonObject broken = object(R"({"data":[{"id":"p1"}]})");
    EXPECT_EQ(failureOf([&] { Paginated<Product>::fromJson(broken, &Product::fromJson); }),
              u"missing \"storeId\" (want String)");
}

TEST(PromoStatus, FollowsPriceAndInclusiveBounds)
{
    const Instant start = utc(2024, 3, 1);
    const Instant end = utc(2024, 3, 31, 23, 59, 59);
    // Puts the arguments in the order that reads best in the table below: price, now, then the
    // bounds.
    const auto status = [&](std::optional<double> promo, double selling, Instant now,
                            std::optional<Instant> from, std::optional<Instant> to) {
        return promoStatus({promo, selling, from, to}, now);
    };
    const Instant mid = utc(2024, 3, 15);
    // A promotion counts just when its price is above zero and below a finite selling price. The
    // equal, higher, zero, negative, NaN and infinite cases here all give none, although the time
    // lies within the bounds.
    EXPECT_EQ(status(std::nullopt, 80, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(80, 80, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(90, 80, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(0, 80, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(-5, 80, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(std::nan(""), 80, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(70, INFINITY, mid, start, end), PromoStatus::none);
    EXPECT_EQ(status(70, 80, mid, start, end), PromoStatus::active);
    // Both bounds belong to the period: the exact start and the exact end are active, and one
    // microsecond outside them is not.
    EXPECT_EQ(status(70, 80, start, start, end), PromoStatus::active);
    EXPECT_EQ(status(70, 80, start - microseconds(1), start, end), PromoStatus::scheduled);
    EXPECT_EQ(status(70, 80, end, start, end), PromoStatus::active);
    EXPECT_EQ(status(70, 80, end + microseconds(1), start, end), PromoStatus::expired);
    // A missing bound sets no limit on its side.
    EXPECT_EQ(status(70, 80, mid, std::nullopt, std::nullopt), PromoStatus::active);
    // A start after the end: before the start it is scheduled, after the end expired.
    EXPECT_EQ(status(70, 80, mid, end, start), PromoStatus::scheduled);
    // With the bounds swapped, now is past both. In the case above, mid-March was also past the
    // end yet gave scheduled, so the start is tested first.
    EXPECT_EQ(status(70, 80, end + seconds(1), end, start), PromoStatus::expired);
}

TEST(BarcodeRecords, SuggestionsCheckKeysTheyDoNotKeep)
{
    // The threshold keeps its fraction here, 2.5, where a product cuts it to an integer. A null
    // costPrice passes, though the text "n/a" fails below.
    const SmartSuggestion suggestion = SmartSuggestion::fromJson(
        object(R"({"id":"p1","sellingPrice":"80","lowStockThreshold":2.5,"costPrice":null})"));
    EXPECT_EQ(suggestion.name, u"");
    EXPECT_EQ(suggestion.sellingPrice, 80.0);
    EXPECT_EQ(suggestion.lowStockThreshold, 2.5);
    EXPECT_EQ(suggestion.stock, 0.0);

    // isPrimary accepts 1 as true, an absent isGenerated is false, and an absent label stays unset
    // instead of becoming empty text.
    const ProductBarcode barcode = ProductBarcode::fromJson(
        object(R"({"id":"b1","productId":"p1","storeId":"s1","barcode":"200001","isPrimary":1})"));
    EXPECT_TRUE(barcode.isPrimary);
    EXPECT_FALSE(barcode.isGenerated);
    EXPECT_EQ(barcode.label, std::nullopt);

    // The four keys given are enough: the product's name reads as empty and its price as zero.
    const CustomBarcodeRow row = CustomBarcodeRow::fromJson(
        object(R"({"barcodeId":"b1","barcode":"200001","productId":"p1","label":"Loose rice"})"));
    EXPECT_EQ(row.label, u"Loose rice");
    EXPECT_EQ(row.productName, u"");
    EXPECT_EQ(row.sellingPrice, 0.0);

    // Each read is stored as a callable and run by failureOf in the loop, so one failing read does
    // not keep the others from being checked.
    const struct
    {
        std::function<void()> read;
        const char *want;
    } cases[] = {
        {[] { SmartSuggestion::fromJson(object(R"({"id":"p1","unit":5})")); },
         R"("unit" is int, want String)"},
        {[] { SmartSuggestion::fromJson(object(R"({"id":"p1","costPrice":"n/a"})")); },
         R"("costPrice" is String, want number)"},
        {[] { SmartSuggestion::fromJson(object(R"({"id":"p1","isLooseGood":"yes"})")); },
         R"("isLooseGood" is String, want bool)"},
        {[] { ProductBarcode::fromJson(object(R"({"id":"b1","storeId":"s1","barcode":"1"})")); },
         R"(missing "productId" (want String))"},
        {[] {
             // createdAt may be absent, as the barcode read above shows, but once present it must
             // be a valid time.
             ProductBarcode::fromJson(object(
                 R"({"id":"b1","productId":"p1","storeId":"s1","barcode":"1","createdAt":"x"})"));
         },
         R"("createdAt" is String, want ISO-8601)"},
        {[] { CustomBarcodeRow::fromJson(object(R"({"barcode":"1","productId":"p1"})")); },
         R"(missing "barcodeId" (want String))"},
        {[] {
             // An optional key still has its type checked: sku may be left out, but a number is
             // not converted to text.
             CustomBarcodeRow::fromJson(
                 object(R"({"barcodeId":"b1","barcode":"1","productId":"p1","sku":12})"));
         },
         R"("sku" is int, want String)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(failureOf(c.read), QString::fromUtf8(c.want));
    }
}
