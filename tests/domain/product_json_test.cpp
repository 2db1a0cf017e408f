/*
 * Holds the direct reader of product texts to the results of the slower way through the JSON
 * model. Each case is read both ways, and both results are flattened into one byte string that
 * holds either the written product or the failure. The model's outcome is first checked against
 * the kind the case expects, then the direct reader must match it completely. A change to either
 * way of reading therefore has to be made in the other as well.
 */
#include "domain/json_reader.h"
#include "domain/product_json.h"

#include "support/json_read_cases.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

// What reading a text gave: a product's every field written out, or the kind and text of the
// failure.
QByteArray outcome(const std::function<Product()> &read)
{
    // Comparing written bytes instead of products covers the fields that toJson writes in a single
    // check and tells apart what == would not, such as a stock of -0.0 and 0.0. The leading word
    // is what the "product" rows below match.
    return readOutcome(
        read, [](const Product &product) { return "product " + toJsonBytes(product.toJson()); });
}

// The reference way: the text is parsed into a value, which must be an object, and the product is
// then read from its map.
Product throughJsonModel(const QByteArray &text)
{
    // The whole text is parsed before any field is looked at, so a syntax error is reported even
    // if an earlier member is already bad. A reader that works through the text in one pass has to
    // keep that order of failures.
    const JsonValue value = parseJson(text);
    if (!value.isMap())
        throw MalformedResponseException(QStringLiteral("a product is not an object"));
    return Product::fromJson(value.toMap());
}

// The required fields, to which each case adds or in which it replaces.
QByteArray product(const QByteArray &fields)
{
    // The fixed id "p1" goes with the given members. Cases that need another id, a missing
    // required field or a different key order spell out the whole object instead.
    return productText("p1", fields);
}

} // namespace

TEST(ProductFromJsonText, ReadsWhatTheJsonModelReads)
{
    // The last column is how the outcome begins: a product, a value that does not fit its field,
    // or text that is no JSON. Limits are tried on both sides: a threshold of 9223372036854775807
    // fits 64 bits, while one more is read as a double and is malformed, though a price of that
    // size is fine. Likewise 1e400 already fails in the parser, while "Infinity" is a valid text
    // that fails when the number is read. The last of repeated keys wins, so a bad barcode
    // followed by a good one must not fail at the first.
    const ReadCase cases[] = {
        {"every field", R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1",
            "barcode":"8901234567890","category":"Grocery","brand":"Golden","costPrice":12.5,
            "sellingPrice":80,"promoPrice":75.5,"promoStartsAt":"2024-03-05T10:20:30.5+06:00",
            "promoEndsAt":"2024-03-31T23:59:59.999999","stock":12.25,"lowStockThreshold":7,
            "unit":"kg","isActive":true,"createdAt":"2024-03-01","updatedAt":"2024-03-02T09:30:00Z",
            "isCustomBarcode":false,"isLooseGood":true,"taxRate":5,"imageUrl":"https://i.test/r.jpg"})",
         "product"},
        {"only the required fields", product(""), "product"},
        {"nulls for every optional field",
         product(R"("barcode":null,"category":null,"brand":null,"promoPrice":null,)"
                 R"("promoStartsAt":null,"promoEndsAt":null,"stock":null,)"
                 R"("lowStockThreshold":null,"taxRate":null,"imageUrl":null)"),
         "product"},
        {"keys in another order", R"({"isLooseGood":false,"updatedAt":"2024-03-02T09:30:00Z",
            "unit":"pcs","stock":3,"sku":"S","name":"N","id":"p9","storeId":"s1","costPrice":1,
            "sellingPrice":2,"isActive":false,"createdAt":"2024-03-01","isCustomBarcode":true})",
         "product"},
        {"unknown keys, nested", product(R"("extra":{"data":[1,{"id":"x"}]},"id2":"y")"),
         "product"},
        {"whole doubles and integers", product(R"("stock":12.0,"taxRate":12,"promoPrice":0.0)"),
         "product"},
        {"negative zero", product(R"("stock":-0.0)"), "product"},
        {"a fraction cut from the threshold", product(R"("lowStockThreshold":-7.9)"), "product"},
        {"largest 64-bit threshold", product(R"("lowStockThreshold":9223372036854775807)"),
         "product"},
        {"threshold of 2^63", product(R"("lowStockThreshold":9223372036854775808)"), "malformed"},
        {"threshold beyond 64 bits", product(R"("lowStockThreshold":123456789012345678901234)"),
         "malformed"},
        {"price beyond 64 bits", product(R"("promoPrice":18446744073709551616123)"), "product"},
        {"unsigned 64-bit stock", product(R"("stock":18446744073709551615)"), "product"},
        {"a number beyond doubles", product(R"("taxRate":1e400)"), "not JSON"},
        {"infinity as text", product(R"("taxRate":"Infinity")"), "malformed"},
        {"numbers as texts", product(R"("stock":" 12.50 ","lowStockThreshold":"7.9")"), "product"},
        {"flags as numbers and words", R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1",
            "costPrice":70,"sellingPrice":80,"unit":"kg","isActive":1,"createdAt":"2024-03-01",
            "updatedAt":"2024-03-02","isCustomBarcode":"false","isLooseGood":0.0})",
         "product"},
        {"a flag of 2", R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1","costPrice":70,
            "sellingPrice":80,"unit":"kg","isActive":2,"createdAt":"2024-03-01",
            "updatedAt":"2024-03-02","isCustomBarcode":false,"isLooseGood":false})",
         "malformed"},
        {"a number for the id", R"({"id":5,"storeId":"s1"})", "malformed"},
        {"a list for the barcode", product(R"("barcode":["1"])"), "malformed"},
        {"a date that is not one", product(R"("promoEndsAt":"soon")"), "malformed"},
        {"dates in the backend's forms",
         product(R"("promoStartsAt":"2024-03-05T10:20:30.1234567+06:00",)"
                 R"("promoEndsAt":"2024-03-05 10:20:30-01")"),
         "product"},
        {"dates in the wider grammar",
         product(R"("promoStartsAt":"20240305T102030z","promoEndsAt":"2024-03-05T10:20:30 Z")"),
         "product"},
        {"a date with a trailing line break", product(R"("promoEndsAt":"2024-03-05\n")"),
         "product"},
        {"an impossible date in the common form", product(R"("promoEndsAt":"2024-02-30")"),
         "malformed"},
        {"a time of 24 hours", product(R"("promoEndsAt":"2024-03-05T24:00:00Z")"), "malformed"},
        {"a fraction without digits", product(R"("promoEndsAt":"2024-03-05T10:20:30.Z")"),
         "malformed"},
        {"a zone cut short", product(R"("promoEndsAt":"2024-03-05T10:20:30+06:0")"), "malformed"},
        {"a date behind a byte-order mark", product(R"("promoEndsAt":"\uFEFF2024-03-05")"),
         "malformed"},
        {"digits of another script", product(R"("promoEndsAt":"\u0662024-03-05")"), "malformed"},
        {"a missing creation date", R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1",
            "costPrice":70,"sellingPrice":80,"unit":"kg","isActive":true,
            "updatedAt":"2024-03-02","isCustomBarcode":false,"isLooseGood":true})",
         "malformed"},
        {"a missing price", R"({"id":"p1","storeId":"s1","name":"Rice","sku":"R-1"})", "malformed"},
        {"a null id", R"({"id":null})", "malformed"},
        {"texts beyond ASCII and escapes",
         product(R"("brand":"ডাল \u00e9\n\"q\"","category":"\uFEFFx","imageUrl":"\u0000")"),
         "product"},
        {"a byte-order mark inside and at the end of texts",
         product(R"("name":"a\uFEFF","sku":"\uFEFF\uFEFF","unit":"k\uFEFFg")"), "product"},
        {"a key that only looks like one", R"({"\uFEFFid":"p1"})", "malformed"},
        {"an escaped key", product(R"("\u0062arcode":"123")"), "product"},
        {"a repeated key", product(R"("stock":1,"brand":"A","stock":2)"), "product"},
        {"a repeated bad key made good", product(R"("barcode":5,"barcode":"5")"), "product"},
        {"a list", "[1]", "malformed"},
        {"a text", "\"p1\"", "malformed"},
        {"null", "null", "malformed"},
        {"cut off", R"({"id":"p1",)", "not JSON"},
        {"empty", "", "not JSON"},
    };
    for (const ReadCase &test : cases) {
        SCOPED_TRACE(test.name);
        // The model's outcome is computed anew for each case, so the table does not have to repeat
        // the written products or the wording of the failures.
        const QByteArray expected = outcome([&] { return throughJsonModel(test.text); });
        // Comparing the two ways alone would also pass if both refused a text that ought to be
        // read. This check ties the reference to the kind named in the table.
        EXPECT_TRUE(expected.startsWith(test.expected)) << expected.constData();
        // The comparison is exact, so the direct reader must also fail with the same kind and the
        // same message, not merely fail.
        EXPECT_EQ(outcome([&] { return productFromJsonText(test.text); }), expected);
    }
}
