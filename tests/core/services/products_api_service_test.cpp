/*
 * Runs ProductsApiService against a fake backend and checks both directions: the requests it sends
 * and what it makes of the answers. A test registers an answer for a route, awaits the call, then
 * reads the recorded requests for query, path or body. The cases cover optional fields that are
 * left out, escaping of ids, malformed answers and which calls are repeated after a failure.
 */
#include "core/network/api_exception.h"
#include "core/services/products_api_service.h"
#include "domain/json_reader.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;
using fake::Fault;

// One JSON text, since adjacent literals are joined. The slash in the id and the fractional stock
// are values that the tests below can tell apart from defaults.
const QByteArray kProduct =
    R"({"id":"p/1","storeId":"s1","name":"Tea","sku":"","costPrice":1,"sellingPrice":2,)"
    R"("stock":1.25,"lowStockThreshold":0,"unit":"kg","isActive":true,)"
    R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z",)"
    R"("isCustomBarcode":false,"isLooseGood":true})";

class ProductsApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    // The backend fixture is a base class, so its client is ready before api is built on it.
    ProductsApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .timeouts = {}})
    {}

    // Gives an empty value if nothing was sent, so the comparison fails instead of reading from an
    // empty list. Comparing parsed values keeps spacing out of the result.
    JsonValue lastBody(const QByteArray &method, const QString &path) const
    {
        const auto sent = backend.requestsTo(method, path);
        return sent.isEmpty() ? JsonValue() : parseJson(sent.last().body);
    }

    ProductsApiService api{client};
};

TEST_F(ProductsApiServiceTest, ListQuerySendsSearchOnlyWhenGivenAndAlwaysStatusAndLimit)
{
    backend.on("GET", "/products", FakeResponse::json(R"({"data":[],"total":0})"));
    await(api.getProducts(1, QString(), QStringLiteral("all")));
    EXPECT_EQ(backend.requestsTo("GET", "/products").last().rawQuery,
              "stockStatus=all&page=1&limit=20");
    // The search text keeps its outer spaces and is fully escaped. A bare & would end the
    // parameter, and a bare + can be read as a space.
    await(api.getProducts(3, QStringLiteral(" a+b&c "), QStringLiteral("low")));
    EXPECT_EQ(backend.requestsTo("GET", "/products").last().rawQuery,
              "search=%20a%2Bb%26c%20&stockStatus=low&page=3&limit=20");

    // A null answer counts as an empty page, but an array is malformed. The unused page numbers 9
    // and 8 make new queries, which the client's cache cannot answer.
    backend.on("GET", "/products", FakeResponse::json("null"));
    const Paginated<Product> empty = await(api.getProducts(9, QString(), QStringLiteral("all")));
    EXPECT_TRUE(empty.items.isEmpty());
    EXPECT_EQ(empty.total, 0);
    backend.on("GET", "/products", FakeResponse::json("[]"));
    EXPECT_THROW(await(api.getProducts(8, QString(), QStringLiteral("all"))),
                 MalformedResponseException);
}

TEST_F(ProductsApiServiceTest, IdsAndCodesTravelAsOnePathSegment)
{
    backend.on("GET", "/products/:id", FakeResponse::json(kProduct));
    backend.on("GET", "/products/:id/barcodes", FakeResponse::json("[]"));
    backend.on("DELETE", "/products/:id/barcodes/:barcodeId", FakeResponse::json("{}"));
    backend.on("GET", "/products/lookup/:code", FakeResponse::json("{}"));
    // Each argument holds a character that would change the URL if sent raw: a slash adds a
    // segment, ? starts the query and # the fragment.
    await(api.getProduct(QStringLiteral("p/1")));
    await(api.getBarcodes(QStringLiteral("../x")));
    await(api.removeBarcode(QStringLiteral("p?1"), QStringLiteral("b#2")));
    await(api.lookupBarcode(QStringLiteral("89/01 2")));
    // Collecting the path of each recorded request also proves that each call sent exactly one.
    QStringList paths;
    for (const fake::RecordedRequest &request : backend.requests())
        paths << request.path;
    EXPECT_EQ(paths,
              QStringList({"/products/p%2F1", "/products/..%2Fx/barcodes",
                           "/products/p%3F1/barcodes/b%232", "/products/lookup/89%2F01%202"}));
}

TEST_F(ProductsApiServiceTest, NullAnswersFailNamingTheMissingId)
{
    backend.on("GET", "/products/:id", FakeResponse::json("null"));
    backend.on("POST", "/products", FakeResponse::json("null", 201));
    backend.on("PUT", "/products/:id", FakeResponse::json("null"));
    // Each lambda has its own type, so std::function gives the three calls a common one for the
    // list. A request starts only when its turn in the loop comes.
    for (auto call :
         {std::function<QCoro::Task<Product>()>(
              [this] { return api.getProduct(QStringLiteral("a")); }),
          std::function<QCoro::Task<Product>()>([this] { return api.createProduct({}); }),
          std::function<QCoro::Task<Product>()>(
              [this] { return api.updateProduct(QStringLiteral("a"), {}); })}) {
        // A try block rather than EXPECT_THROW, because the message has to be inspected. An
        // exception of another type escapes and fails the test.
        try {
            await(call());
            ADD_FAILURE() << "a null product was read";
        } catch (const MalformedResponseException &error) {
            EXPECT_TRUE(error.message().contains(QStringLiteral("id"))) << error.what();
        }
    }
}

TEST_F(ProductsApiServiceTest, StockAdjustmentSendsTheSignedDeltaAndAReasonOnlyWhenTyped)
{
    backend.on("POST", "/products/:id/stock-adjustment",
               FakeResponse::json("{\"product\":" + kProduct + "}", 201));
    const Product adjusted =
        await(api.adjustStock(QStringLiteral("p1"), -0.3, QStringLiteral("DAMAGE"), QString()));
    // The stock comes from the server's answer, not from adding the delta locally.
    EXPECT_DOUBLE_EQ(adjusted.stock, 1.25);
    EXPECT_EQ(lastBody("POST", "/products/p1/stock-adjustment"),
              parseJson(R"({"delta":-0.3,"type":"DAMAGE"})"));
    await(api.adjustStock(QStringLiteral("p1"), 2, QStringLiteral("CORRECTION"),
                          QStringLiteral("count")));
    EXPECT_EQ(lastBody("POST", "/products/p1/stock-adjustment"),
              parseJson(R"({"delta":2.0,"type":"CORRECTION","reason":"count"})"));

    // The product is a number here instead of an object, which must not pass as an empty product.
    backend.on("POST", "/products/:id/stock-adjustment", FakeResponse::json(R"({"product":1})"));
    EXPECT_THROW(
        await(api.adjustStock(QStringLiteral("p1"), 1, QStringLiteral("CORRECTION"), std::nullopt)),
        MalformedResponseException);
}

TEST_F(ProductsApiServiceTest, AddingABarcodeSendsOnlyWhatWasChosen)
{
    backend.on("POST", "/products/:id/barcodes",
               FakeResponse::json(
                   R"({"id":"b1","productId":"p1","storeId":"s1","barcode":"2000001"})", 201));
    // A generated barcode sends no barcode text, and a typed one does not mention autoGenerate.
    // The label appears only when set, while isPrimary is sent in all three cases, even as false.
    const struct
    {
        const char *name;
        NewBarcode barcode;
        const char *body;
    } cases[] = {
        {"generated",
         {.autoGenerate = true, .isPrimary = true},
         R"({"autoGenerate":true,"isPrimary":true})"},
        {"typed without label", {.barcode = "890"}, R"({"barcode":"890","isPrimary":false})"},
        {"typed with label",
         {.barcode = "890", .label = QStringLiteral("Lot")},
         R"({"barcode":"890","label":"Lot","isPrimary":false})"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ProductBarcode added = await(api.addBarcode(QStringLiteral("p1"), c.barcode));
        // The result is the barcode the server answered with, not the 890 that was sent.
        EXPECT_EQ(added.barcode, QStringLiteral("2000001"));
        EXPECT_EQ(lastBody("POST", "/products/p1/barcodes"), parseJson(c.body));
    }
}

TEST_F(ProductsApiServiceTest, LookupAsksOnceMoreAfterAnyFailureOfTheFirstAttempt)
{
    const QString route = QStringLiteral("/products/lookup/:code");
    backend.on("GET", route,
               FakeResponse::json(R"({"found":true,"source":"global","data":{"name":"Tea"}})"));
    const struct
    {
        const char *name;
        Fault first;
    } cases[] = {
        {"server error", Fault::answer(FakeResponse::error(502, "X", "gateway"))},
        {"refused", Fault::answer(FakeResponse::error(404, "NOT_FOUND", "no"))},
    };
    int code = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRequests();
        // once() limits the fault to the first attempt, so the second reaches the normal answer
        // and two requests are recorded. Even a 404 is asked again.
        backend.fault("GET", route, c.first.once());
        // A new code for each case keeps an earlier answer from being reused.
        const QString scanned = QStringLiteral("code-%1").arg(++code);
        const BarcodeLookupResult found = await(api.lookupBarcode(scanned));
        EXPECT_EQ(found.name, QStringLiteral("Tea"));
        EXPECT_FALSE(found.productId.has_value());
        EXPECT_EQ(backend.requests().size(), 2);
        backend.clearFaults();
    }

    // Without once() the fault also hits the second attempt, and its status must reach the caller.
    backend.fault("GET", route, Fault::answer(FakeResponse::error(503, "X", "down")));
    try {
        await(api.lookupBarcode(QStringLiteral("twice")));
        ADD_FAILURE() << "two failures gave an answer";
    } catch (const ApiException &error) {
        EXPECT_EQ(error.statusCode(), 503);
    }
}

TEST_F(ProductsApiServiceTest, CreatingAProductIsSentOnceEvenWhenTheServerFails)
{
    backend.on("POST", "/products", FakeResponse::error(500, "X", "down"));
    EXPECT_THROW(await(api.createProduct({})), ApiException);
    // Unlike the lookup, a failed creation is not repeated: the server may have stored the product
    // before failing, and a second request could create it twice.
    EXPECT_EQ(backend.requestsTo("POST", "/products").size(), 1);
}

} // namespace
