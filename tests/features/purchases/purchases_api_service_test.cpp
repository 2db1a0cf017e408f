/*
 * Checks the requests PurchasesApiService sends and how it reads the answers, using a fake backend
 * that records what reaches it. The tests set the answer of a route, await a call on the shared
 * `api`, and then look at the recorded query, path or body, the returned value or the exception.
 * Answers to GET requests are cached by the client, so a test that repeats the same request for a
 * new answer has to clear the cache in between.
 */
#include "core/network/api_exception.h"
#include "domain/json_reader.h"
#include "features/purchases/data/purchases_api_service.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

class PurchasesApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    PurchasesApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1")})
    {}

    // Returns the query still percent-encoded, so the tests check the encoding too. At least one
    // request to the path must have been made, since last() needs a non-empty list.
    QByteArray lastQuery(const QString &path) const
    {
        return backend.requestsTo("GET", path).last().rawQuery;
    }
    // The body is parsed here and written out again by the callers, so spacing does not matter in
    // the comparisons, while the order of the keys does.
    JsonValue lastBody(const QByteArray &method, const QString &path) const
    {
        return parseJson(backend.requestsTo(method, path).last().body);
    }

    // Built from the client of the BackendFixture base, which is constructed before this member
    // and destroyed after it.
    PurchasesApiService api{client};
};

TEST_F(PurchasesApiServiceTest, PurchaseListSendsOnlyTheFiltersGiven)
{
    backend.on("GET", "/stock-purchases", FakeResponse::json(R"({"data":[],"totalPages":1})"));
    // Page and limit are sent even at their defaults. An empty search and a false `due` are left
    // out like filters never set, so the first two cases expect the same query. In the last one
    // "a&b" must become "a%26b", or the "b" would be read as a parameter of its own.
    const struct
    {
        const char *name;
        PurchaseQuery query;
        QByteArray sent;
    } cases[] = {
        {"defaults", {}, "page=1&limit=20"},
        {"empty search, not due", {.search = QString(), .due = false}, "page=1&limit=20"},
        {"everything",
         {.page = 2,
          .limit = 10,
          .from = QStringLiteral("2026-01-01T00:00:00.000Z"),
          .to = QStringLiteral("2026-01-31T23:59:59.999Z"),
          .paymentStatus = QStringLiteral("PARTIAL"),
          .search = QStringLiteral("a&b"),
          .supplierId = QStringLiteral("s1"),
          .due = true},
         "page=2&limit=10&from=2026-01-01T00%3A00%3A00.000Z&to=2026-01-31T23%3A59%3A59.999Z"
         "&paymentStatus=PARTIAL&search=a%26b&supplierId=s1&due=true"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        await(api.getPurchases(c.query));
        EXPECT_EQ(lastQuery("/stock-purchases"), c.sent);
        // The first two cases make the same request. Without this the second could be answered
        // from the cache, and lastQuery() would show the first request again.
        client.cache().clear();
    }
}

TEST_F(PurchasesApiServiceTest, IdsInPathsAreOneSegment)
{
    backend.on("DELETE", "/stock-purchases/:id/payments/:paymentId", FakeResponse::json("{}"));
    backend.on("DELETE", "/stock-purchases/:id", FakeResponse::json("{}"));
    // The slashes must be encoded. Left as they are, "p/1" would become two segments and "../x"
    // would point to another path; the same goes for the "?" in "a?b", which would start a query.
    await(api.deletePayment(QStringLiteral("p/1"), QStringLiteral("../x")));
    await(api.deletePurchase(QStringLiteral("a?b")));
    EXPECT_EQ(backend.requestsTo("DELETE", "/stock-purchases/p%2F1/payments/..%2Fx").size(), 1);
    EXPECT_EQ(backend.requestsTo("DELETE", "/stock-purchases/a%3Fb").size(), 1);
}

TEST_F(PurchasesApiServiceTest, PaymentBodyRoundsToCentsAndLeavesOutWhatIsEmpty)
{
    backend.on("POST", "/stock-purchases/:id/payments", FakeResponse::json("{}", 201));
    // Half cents go up: 10.005 is sent as 10.01. Notes and allocations that were not given do not
    // appear in the body, not even as null.
    await(api.recordPayment(QStringLiteral("p1"), {.amount = 10.005,
                                                   .paymentMethod = QStringLiteral("CASH"),
                                                   .offlineSyncId = QStringLiteral("sync-1")}));
    EXPECT_EQ(toJsonBytes(lastBody("POST", "/stock-purchases/p1/payments")),
              R"({"amount":10.01,"paymentMethod":"CASH","offlineSyncId":"sync-1"})");
    // Allocations are rounded one by one, 2.345 to 2.35 and 5.155 to 5.16, and the amount is
    // rounded separately from them.
    await(api.recordPayment(QStringLiteral("p1"), {.amount = 7.5,
                                                   .paymentMethod = QStringLiteral("BKASH"),
                                                   .notes = QStringLiteral("first"),
                                                   .allocations = {{QStringLiteral("i1"), 2.345},
                                                                   {QStringLiteral("i2"), 5.155}},
                                                   .offlineSyncId = QStringLiteral("sync-2")}));
    EXPECT_EQ(toJsonBytes(lastBody("POST", "/stock-purchases/p1/payments")),
              R"({"amount":7.5,"paymentMethod":"BKASH","notes":"first","allocations":)"
              R"([{"purchaseItemId":"i1","amount":2.35},{"purchaseItemId":"i2","amount":5.16}],)"
              R"("offlineSyncId":"sync-2"})");
}

TEST_F(PurchasesApiServiceTest, BulkPayReadsAnyNumberAndMissingAsZero)
{
    // The count comes as 2.0 and must be read as the integer 2; `totalPaid` is missing and must be
    // read as 0.
    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":2.0})"));
    const BulkPayResult result =
        await(api.bulkPay(QStringLiteral("CASH"), {QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(result.paidCount, 2);
    EXPECT_EQ(result.totalPaid, 0);
    EXPECT_EQ(toJsonBytes(lastBody("POST", "/stock-purchases/payments/bulk")),
              R"({"purchaseIds":["a","b"],"paymentMethod":"CASH"})");
    // A number written as a string is refused and not converted, unlike a missing one.
    backend.on("POST", "/stock-purchases/payments/bulk",
               FakeResponse::json(R"({"paidCount":"2"})"));
    EXPECT_THROW(await(api.bulkPay(QStringLiteral("CASH"), {QStringLiteral("a")})),
                 MalformedResponseException);
}

TEST_F(PurchasesApiServiceTest, VendorNamesAndDuplicateInvoice)
{
    // Numbers among the names are turned into text, so 2.5 becomes "2.5", and do not make the list
    // fail.
    backend.on("GET", "/stock-purchases/vendors", FakeResponse::json(R"(["Karim",1,2.5])"));
    EXPECT_EQ(await(api.getVendorNames()),
              (QStringList{QStringLiteral("Karim"), QStringLiteral("1"), QStringLiteral("2.5")}));
    client.cache().clear();
    // A null answer counts as an empty list, whereas the object below is the wrong shape and
    // throws.
    backend.on("GET", "/stock-purchases/vendors", FakeResponse::json("null"));
    EXPECT_TRUE(await(api.getVendorNames()).isEmpty());
    client.cache().clear();
    backend.on("GET", "/stock-purchases/vendors", FakeResponse::json("{}"));
    EXPECT_THROW(await(api.getVendorNames()), MalformedResponseException);

    const QString path = QStringLiteral("/stock-purchases/duplicate-invoice");
    // Null means that no duplicate exists. The empty vendor name is left out of the query, and the
    // space is sent as %20. The cache needs no clearing from here on, because the invoice number
    // differs in each call.
    backend.on("GET", path, FakeResponse::json("null"));
    EXPECT_FALSE(await(api.findDuplicateInvoice(QStringLiteral("INV 1"), QString())));
    EXPECT_EQ(lastQuery(path), "invoiceNumber=INV%201");
    backend.on("GET", path,
               FakeResponse::json(R"({"id":"p9","purchaseDate":"2026-03-01","totalAmount":90})"));
    const auto found = await(api.findDuplicateInvoice(QStringLiteral("INV"), QStringLiteral("K")));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->purchaseDate, QStringLiteral("2026-03-01"));
    EXPECT_EQ(lastQuery(path), "invoiceNumber=INV&vendorName=K");
    // An answer with an id but no date or amount is refused, so a found duplicate cannot come back
    // half filled.
    backend.on("GET", path, FakeResponse::json(R"({"id":"p9"})"));
    EXPECT_THROW(await(api.findDuplicateInvoice(QStringLiteral("X"), QString())),
                 MalformedResponseException);
}

TEST_F(PurchasesApiServiceTest, SuppliersSkipNonObjectsAndClearEmptyFieldsOnUpdate)
{
    const QByteArray supplier = R"({"id":"s1","name":"Karim Traders"})";
    // The number, the string and the null are dropped one by one, and the single object still
    // comes through.
    backend.on("GET", "/suppliers", FakeResponse::json("[" + supplier + R"(,1,"x",null])"));
    const QList<Supplier> suppliers = await(api.getSuppliers());
    ASSERT_EQ(suppliers.size(), 1);
    EXPECT_EQ(suppliers.first().name, QStringLiteral("Karim Traders"));

    backend.on("POST", "/suppliers", FakeResponse::json(supplier, 201));
    await(api.createSupplier(QStringLiteral("Karim"), QString(), QString()));
    EXPECT_EQ(toJsonBytes(lastBody("POST", "/suppliers")), R"({"name":"Karim"})");
    // Mind the order of the arguments: the notes come before the phone, though the body lists the
    // phone first. All are strings, so the compiler would not notice a swap.
    await(api.createSupplier(QStringLiteral("Karim"), QStringLiteral("n"), QStringLiteral("017")));
    EXPECT_EQ(toJsonBytes(lastBody("POST", "/suppliers")),
              R"({"name":"Karim","phone":"017","notes":"n"})");

    backend.on("PUT", "/suppliers/:id", FakeResponse::json(supplier));
    // Creating leaves empty fields out, but updating sends them as null, so that the values stored
    // before are cleared.
    await(api.updateSupplier(QStringLiteral("s 1"), QStringLiteral("Karim"), QString(), QString()));
    EXPECT_EQ(toJsonBytes(lastBody("PUT", "/suppliers/s%201")),
              R"({"name":"Karim","phone":null,"notes":null})");

    backend.on("GET", "/suppliers/:id", FakeResponse::json("[]"));
    EXPECT_THROW(await(api.getSupplier(QStringLiteral("s1"))), MalformedResponseException);
    backend.on("GET", "/suppliers/:id/products", FakeResponse::error(500, "X", "down"));
    EXPECT_THROW(await(api.getSupplierProducts(QStringLiteral("s1"))), ApiException);
}

} // namespace
