/*
 * Checks the requests the sales service sends and how it takes the answers, against a fake backend
 * that records each request. The tests register a canned answer for a route, await a call, then
 * compare the recorded query, path or body.
 */
#include "core/network/api_exception.h"
#include "core/services/sales_api_service.h"
#include "domain/json_reader.h"

#include "support/backend_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace corvanta;
using namespace corvanta::test;

namespace {

using fake::FakeResponse;

class SalesApiServiceTest : public ::testing::Test, public BackendFixture
{
protected:
    SalesApiServiceTest()
        : BackendFixture({.token = QStringLiteral("token-1"), .now = {}, .timeouts = {}})
    {}

    // Members are built after the base classes, so the client exists by the time the service takes
    // it.
    SalesApiService api{client};
};

TEST_F(SalesApiServiceTest, APageAsksOnlyForWhatIsGiven)
{
    backend.on("GET", "/sales", FakeResponse::json(""));
    const std::optional<QString> none;
    // Takes the limit before the page, though the query string sends the page first.
    const auto query = [](int limit, int page, QString search, QString status,
                          std::optional<QString> from, std::optional<QString> to) {
        return SalesApiService::PageQuery{limit, page, search, status, from, to};
    };
    // An empty search, the status "all" and "completed" are left out, while a lone space is still
    // sent as %20. The plus in R+1 must become %2B, since servers commonly read a bare plus in a
    // query as a space.
    const struct
    {
        SalesApiService::PageQuery query;
        QByteArray expected;
    } cases[] = {
        {query(20, 1, {}, {}, none, none), "page=1&limit=20"},
        {query(5, 3, QStringLiteral(" "), QStringLiteral("all"), none, none),
         "page=3&limit=5&search=%20"},
        {query(20, 1, {}, QStringLiteral("completed"), none, none), "page=1&limit=20"},
        {query(20, 1, QStringLiteral("R+1"), QStringLiteral("VOIDED"),
               QStringLiteral("2025-03-09T00:00:00.000Z"), none),
         "page=1&limit=20&search=R%2B1&status=VOIDED&from=2025-03-09T00%3A00%3A00.000Z"},
        {query(1, 1, {}, {}, none, QStringLiteral("x")), "page=1&limit=1&to=x"},
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.expected.toStdString());
        const Paginated<Sale> page = await(api.getSales(each.query));
        EXPECT_TRUE(page.items.isEmpty());
        EXPECT_EQ(page.totalPages, 0);
        // Requests pile up over the cases, so the last one belongs to this case.
        EXPECT_EQ(backend.requestsTo("GET", "/sales").last().rawQuery, each.expected);
    }
}

TEST_F(SalesApiServiceTest, OneBadSaleFailsThePage)
{
    // The list holds a number where a sale object belongs.
    backend.on("GET", "/sales", FakeResponse::json(R"({"data":[1],"totalPages":1})"));
    const SalesApiService::PageQuery first;
    EXPECT_THROW(await(api.getSales(first)), MalformedResponseException);
}

TEST_F(SalesApiServiceTest, AnIdIsOneSegmentAndAPathStepIsRefused)
{
    backend.on("GET", "/sales/:id", FakeResponse::json(""));
    backend.on("PATCH", "/sales/:id/void", FakeResponse::json("[1,2]", 200));
    // The answer is no readable sale, so the call throws, but only after the request went out; the
    // path is checked below.
    EXPECT_THROW(await(api.getSale(QStringLiteral("a/b?c"))), MalformedResponseException);
    // The answer here is an array, not a sale, and the void still succeeds.
    await(api.voidSale(QStringLiteral("a/b?c")));
    EXPECT_EQ(backend.requestsTo("GET", "/sales/a%2Fb%3Fc").size(), 1);
    ASSERT_EQ(backend.requestsTo("PATCH", "/sales/a%2Fb%3Fc/void").size(), 1);
    EXPECT_TRUE(backend.requestsTo("PATCH", "/sales/a%2Fb%3Fc/void").first().body.isEmpty());
    for (const QString &id : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(await(api.getSale(id)), std::invalid_argument);
        EXPECT_THROW(await(api.voidSale(id)), std::invalid_argument);
    }
    // Only the two calls with the encoded id reached the backend; the refused ids threw before
    // anything was sent.
    EXPECT_EQ(backend.requests().size(), 2);
}

} // namespace
