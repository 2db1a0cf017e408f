/*
 * Checks what the customers service puts on the wire and how it reads the answers, against a fake
 * backend that records each request. A test registers an answer for a route, awaits a call and
 * then looks at the last recorded request or at the value or exception that came back. Registering
 * a route again replaces its answer, which lets one test go through several bodies. The closing
 * test needs no backend: it covers the payment pad's typing rules and the comparison of amounts in
 * whole cents.
 */
#include "core/network/api_exception.h"
#include "domain/json_reader.h"
#include "features/customers/data/customers_api_service.h"
#include "features/customers/utils/payment_amount.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

class CustomersApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    CustomersApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = {}, .timeouts = {}})
    {}

    // Gives the query as sent, before decoding, so tests can see the escaping itself. At least one
    // GET to the path must have been recorded, because last() may not be called on an empty list.
    QByteArray lastQuery(const QString &path) const
    {
        return backend.requestsTo("GET", path).last().rawQuery;
    }

    // Built after the BackendFixture base, so the client it takes already exists.
    CustomersApiService api{client};
};

TEST_F(CustomersApiServiceTest, SearchTextsArriveIntactAndOnlyWhenGiven)
{
    backend.on("GET", "/customers", FakeResponse::json(R"({"data":[],"totalPages":0})"));
    await(api.getCustomerPage(1, QString()));
    EXPECT_EQ(lastQuery("/customers"), "page=1&limit=10");
    await(api.getCustomerPage(2, QStringLiteral(" +8801711")));
    // The leading space is kept and sent as %20, and the plus as %2B. A bare plus in a query is
    // commonly read back as a space, which would change the phone number searched for.
    EXPECT_EQ(lastQuery("/customers"), "page=2&limit=10&search=%20%2B8801711");
    EXPECT_EQ(backend.requestsTo("GET", "/customers").last().queryValue("search"),
              QStringLiteral(" +8801711"));

    // This call reads a bare list, not the paged object used above.
    backend.on("GET", "/customers", FakeResponse::json("[]"));
    await(api.getCustomers(QString()));
    EXPECT_EQ(lastQuery("/customers"), "limit=40");
    await(api.getCustomers(QStringLiteral("C++ & Co")));
    EXPECT_EQ(backend.requestsTo("GET", "/customers").last().queryValue("search"),
              QStringLiteral("C++ & Co"));
}

TEST_F(CustomersApiServiceTest, AnIdIsOneSegmentOfThePath)
{
    backend.on("GET", "/customers/:id", FakeResponse::json("null"));
    backend.on("GET", "/customers/:id/ledger", FakeResponse::json("null"));
    backend.on("GET", "/customers/:id/sales", FakeResponse::json("{}"));
    // The slash, question mark and hash would each end the path segment if sent as they are.
    // Escaped they become %2F, %3F and %23, and the id stays one segment.
    const QString id = QStringLiteral("a/b?c#d");
    // A single customer has no empty form, so null is an error here, while the ledger reads null
    // as an empty list.
    EXPECT_THROW(await(api.getCustomer(id)), MalformedResponseException);
    EXPECT_TRUE(await(api.getLedger(id)).isEmpty());
    EXPECT_TRUE(await(api.getCustomerSales(id)).isEmpty());
    EXPECT_EQ(backend.requestsTo("GET", "/customers/a%2Fb%3Fc%23d").size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", "/customers/a%2Fb%3Fc%23d/ledger").size(), 1);
    EXPECT_EQ(backend.requestsTo("GET", "/customers/a%2Fb%3Fc%23d/sales").size(), 1);
    // Dots are not changed by percent-encoding, so ".." would remain a step up in the path. The
    // call throws instead.
    EXPECT_THROW(await(api.getCustomer(QStringLiteral(".."))), std::invalid_argument);
}

TEST_F(CustomersApiServiceTest, AnswersOfTheWrongShapeFail)
{
    const struct
    {
        const char *name;
        QByteArray body;
        bool fails;
    } cases[] = {
        {"null", "null", false},
        {"a list", "[]", false},
        {"an object", "{}", true},
        {"an element that is no object", "[1]", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("GET", "/customers/:id/ledger", FakeResponse::json(c.body));
        // The case's name serves as the id, which gives each case its own path. An answer kept for
        // an earlier case could not be taken for this one.
        const QString id = QString::fromLatin1(c.name);
        if (c.fails)
            EXPECT_THROW(await(api.getLedger(id)), MalformedResponseException);
        else
            EXPECT_TRUE(await(api.getLedger(id)).isEmpty());
    }
    // Null figures are read as zeros and do not throw.
    backend.on("GET", "/customers/stats", FakeResponse::json("null"));
    const CustomerStats stats = await(api.getStats());
    EXPECT_EQ(stats.totalCustomers, 0);
    EXPECT_EQ(stats.totalDue, 0.0);
}

TEST_F(CustomersApiServiceTest, WritesSendEveryKeyAndPaymentsInWholeCents)
{
    // The answer has no phone, address or totalDue, and both create and update must still read it.
    const QByteArray customer =
        R"({"id":"c1","storeId":"s1","name":"Ana","createdAt":"2026-01-01T00:00:00Z",)"
        R"("updatedAt":"2026-01-01T00:00:00Z"})";
    backend.on("POST", "/customers", FakeResponse::json(customer, 201));
    backend.on("PUT", "/customers/:id", FakeResponse::json(customer));
    backend.on("POST", "/customers/:id/payments", FakeResponse::json("{}", 201));
    await(api.createCustomer(QStringLiteral("Ana"), QString(), QString()));
    // The two null strings go out as empty texts under their keys. Comparing parsed JSON keeps
    // spacing out of the check.
    EXPECT_EQ(parseJson(backend.requestsTo("POST", "/customers").last().body),
              parseJson(R"({"name":"Ana","phone":"","address":""})"));
    await(api.updateCustomer(QStringLiteral("c 1"), QStringLiteral("Ana"), QStringLiteral("+880"),
                             QStringLiteral("Dhaka")));
    EXPECT_EQ(backend.requestsTo("PUT", "/customers/c%201").size(), 1);

    // 100.005 is rounded to the nearest cent and leaves as 100.01. No notes are given, yet the key
    // is sent with an empty text.
    await(api.recordPayment(QStringLiteral("c1"), QStringLiteral("sync-1"), QStringLiteral("BKASH"),
                            100.005));
    EXPECT_EQ(parseJson(backend.requestsTo("POST", "/customers/c1/payments").last().body),
              parseJson(R"({"amount":100.01,"paymentMethod":"BKASH","notes":"",)"
                        R"("offlineSyncId":"sync-1"})"));
}

TEST(PaymentAmount, ThePadTakesMoneyAndTheDueIsComparedInCents)
{
    // A digit replaces a lone 0, but a point is added to it. A second point and a third decimal
    // change nothing, and BACK on an empty text leaves it empty.
    const struct
    {
        const char *typed;
        const char *key;
        const char *result;
    } keys[] = {
        {"0", "5", "5"},         {"0", ".", "0."},          {"", ".", "."},
        {"1.", ".", "1."},       {"", "BACK", ""},          {"12.3", "4", "12.34"},
        {"12.34", "5", "12.34"}, {"12.34", "BACK", "12.3"},
    };
    for (const auto &k : keys) {
        SCOPED_TRACE(std::string(k.typed) + " + " + k.key);
        EXPECT_EQ(applyPaymentKey(QString::fromLatin1(k.typed), QString::fromLatin1(k.key)),
                  QString::fromLatin1(k.result));
    }
    // Both sides are rounded to cents first: 100.004 becomes 10000 and equals the due, while
    // 100.005 becomes 10001 and exceeds it.
    EXPECT_FALSE(exceedsDue(100.004, 100));
    EXPECT_TRUE(exceedsDue(100.005, 100));
    EXPECT_TRUE(exceedsDue(0.01, 0));
    // An amount whose cents no whole number holds is over any due, never under it.
    for (const double huge : {1e20, -1e20, 1e300, std::numeric_limits<double>::infinity(),
                              std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_FALSE(centsOf(huge)) << huge;
        // A plain greater-than would let NaN and -1e20 pass as not exceeding 500, so amounts
        // without a cent value need their own answer.
        EXPECT_TRUE(exceedsDue(huge, 500)) << huge;
    }
    EXPECT_EQ(centsOf(0.004), 0);
    EXPECT_EQ(centsOf(12345678.9), 1234567890);
    EXPECT_EQ(dueAsTyped(1500.0), QStringLiteral("1500"));
    EXPECT_EQ(dueAsTyped(12.5), QStringLiteral("12.5"));
    // The sum is stored as slightly more than 0.3, and those stray digits must not reach the typed
    // text.
    EXPECT_EQ(dueAsTyped(0.1 + 0.2), QStringLiteral("0.3"));
}

} // namespace
