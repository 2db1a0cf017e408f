/*
 * Checks the HTTP calls of PosApiService against a fake backend: the query or body it sends, and
 * how it reads or rejects an answer. A test sets the answer for a route, awaits the api call, then
 * looks at what the backend recorded. The clock stands at mid-March 2026, which fixes the month in
 * a barcode's label.
 */
#include "core/network/api_exception.h"
#include "domain/json_reader.h"
#include "features/pos/data/pos_api_service.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

// Mid-March: the same month in every time zone.
const Instant kMidMarch = instantFromUtcFields({2026, 3, 15, 12, 0, 0, 0});

class PosApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    PosApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = kMidMarch, .timeouts = {}})
    {}

    // Gives the query still percent-encoded, so the tests can check order and escaping. A GET to
    // the path must have been recorded, since last() needs a non-empty list.
    QByteArray lastQuery(const QString &path) const
    {
        return backend.requestsTo("GET", path).last().rawQuery;
    }

    PosApiService api{client, clock};
};

TEST_F(PosApiServiceTest, ProductSearchSendsItsFiltersOnlyWhenGiven)
{
    backend.on("GET", "/products", FakeResponse::json(R"({"data":[],"totalPages":1})"));
    await(api.getProducts(QString(), false));
    EXPECT_EQ(lastQuery("/products"), "sortBy=popular&limit=100&page=1");
    // The plus has to go out as %2B, because a bare one in a query is often read as a space.
    await(api.getProducts(QStringLiteral("rice+dal"), true));
    EXPECT_EQ(lastQuery("/products"),
              "sortBy=popular&limit=100&page=1&search=rice%2Bdal&isLooseGood=true");
}

TEST_F(PosApiServiceTest, ProductSearchAnswersMustHaveTheirShape)
{
    // Only the page count may be missing; when present it has to be a number, and data has to be a
    // list of objects.
    const struct
    {
        const char *name;
        QByteArray body;
        bool fails;
    } cases[] = {
        {"without page count", R"({"data":[]})", false},
        {"a page count as text", R"({"data":[],"totalPages":"1"})", true},
        {"without data", R"({"totalPages":1})", true},
        {"an element that is not an object", R"({"data":[1]})", true},
        {"a list instead of a page", R"([])", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("GET", "/products", FakeResponse::json(c.body));
        if (c.fails) {
            EXPECT_THROW(await(api.getProducts(QStringLiteral("x") + c.name, false)),
                         MalformedResponseException);
        } else {
            EXPECT_TRUE(await(api.getProducts(QStringLiteral("x") + c.name, false)).isEmpty());
        }
    }
    backend.on("GET", "/products", FakeResponse::error(500, "X", "down"));
    EXPECT_THROW(await(api.getProducts(QStringLiteral("down"), false)), ApiException);
}

TEST_F(PosApiServiceTest, LinkingACodeAddsAPrimaryBarcodeLabelledWithTheMonth)
{
    backend.on("POST", "/products/:id/barcodes", FakeResponse::json("{}", 201));
    // The slash in the id has to travel as %2F; left bare it would split the id into two path
    // segments.
    await(api.linkBarcode(QStringLiteral("890 1"), QStringLiteral("p/1")));
    const auto sent = backend.requestsTo("POST", "/products/p%2F1/barcodes");
    ASSERT_EQ(sent.size(), 1);
    // Both sides are parsed, so key order and spacing do not matter.
    EXPECT_EQ(parseJson(sent.first().body),
              parseJson(R"({"barcode":"890 1","isPrimary":true,"label":"Lot Mar 2026"})"));
}

TEST_F(PosApiServiceTest, SuggestionsAndCustomers)
{
    // The price comes as text and must be read as the number 12.5.
    backend.on("GET", "/products/smart-suggestions",
               FakeResponse::json(R"([{"id":"p1","name":"Rice","sellingPrice":"12.5"}])"));
    const QList<SmartSuggestion> suggestions =
        await(api.getSmartSuggestions(QStringLiteral("89&01")));
    ASSERT_EQ(suggestions.size(), 1);
    EXPECT_EQ(suggestions.first().sellingPrice, 12.5);
    // An unescaped & would end the barcode and start a new parameter.
    EXPECT_EQ(lastQuery("/products/smart-suggestions"), "barcode=89%2601");

    const QByteArray customer =
        R"({"id":"c1","storeId":"s1","name":"Asha","phone":"017",)"
        R"("createdAt":"2026-01-01T00:00:00Z","updatedAt":"2026-01-01T00:00:00Z"})";
    backend.on("GET", "/customers", FakeResponse::json("[" + customer + "]"));
    EXPECT_EQ(await(api.searchCustomers(QString())).first().name, QStringLiteral("Asha"));
    // An empty text leaves the search parameter out, but the limit stays.
    EXPECT_EQ(lastQuery("/customers"), "limit=40");
    await(api.searchCustomers(QStringLiteral("as")));
    EXPECT_EQ(lastQuery("/customers"), "search=as&limit=40");
    // Customers come as a bare list: the page object that suits getProducts() is refused here.
    backend.on("GET", "/customers", FakeResponse::json(R"({"data":[]})"));
    EXPECT_THROW(await(api.searchCustomers(QStringLiteral("x"))), MalformedResponseException);

    backend.on("POST", "/customers", FakeResponse::json(customer, 201));
    const Customer created =
        await(api.createCustomer(JsonObject{{"name", "Asha"}, {"phone", "017"}}));
    EXPECT_EQ(created.id, QStringLiteral("c1"));
    EXPECT_EQ(parseJson(backend.requestsTo("POST", "/customers").first().body),
              parseJson(R"({"name":"Asha","phone":"017"})"));
}

} // namespace
