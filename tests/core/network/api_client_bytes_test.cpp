/*
 * Checks the keepJsonBytes option, which returns a JSON success as its raw bytes and leaves data
 * null. Such answers are cached, shared and used as an offline fallback like decoded ones, but
 * under an entry of their own. The numbered replies of the second test show which round trip an
 * answer came from.
 */
#include "domain/json_reader.h"

#include "support/api_client_fixture.h"

#include <atomic>
#include <memory>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;

TEST_F(ApiClientTest, AJsonSuccessCanComeAsItsBytes)
{
    // Decoding and writing this again could change 12.0 or the 24-digit integer, so equality shows
    // that the bytes were passed on untouched.
    const QByteArray body = R"({"stock":12.0,"n":12,"big":123456789012345678901234})";
    backend.on("GET", "/page", FakeResponse::json(body));
    const ApiResponse answer = get("/page", {.keepJsonBytes = true});
    EXPECT_EQ(answer.jsonBytes, body);
    EXPECT_TRUE(answer.data.isNull());

    // Every other answer comes as it does decoded.
    backend.on("GET", "/text", FakeResponse{200, "plain", "text/plain", {}});
    backend.on("GET", "/empty", FakeResponse::json(""));
    for (const char *path : {"/text", "/empty"}) {
        SCOPED_TRACE(path);
        const ApiResponse bytes = get(QString::fromLatin1(path), {.keepJsonBytes = true});
        EXPECT_TRUE(bytes.jsonBytes.isEmpty());
        EXPECT_EQ(bytes.data, get(QString::fromLatin1(path)).data);
    }
    // The body is cut off after the colon. It must still fail as malformed, so asking for bytes
    // does not skip the JSON check.
    backend.on("GET", "/broken", FakeResponse::json(R"({"id":)"));
    EXPECT_THROW(get("/broken", {.keepJsonBytes = true}), MalformedResponseException);
    backend.on("GET", "/gone", FakeResponse::error(404, "NOT_FOUND", "Gone"));
    const ApiException failure = failureOf(client.get("/gone", {.keepJsonBytes = true}));
    EXPECT_EQ(failure.statusCode(), 404);
    EXPECT_EQ(failure.errorBody().code, QStringLiteral("NOT_FOUND"));
}

TEST_F(ApiClientTest, BytesAndDecodedAnswersAreCachedApart)
{
    // Shared by the handler and the test, which compares the final count at the end.
    auto count = std::make_shared<std::atomic<int>>(0);
    backend.on("GET", "/products", [count](const fake::RecordedRequest &) {
        return FakeResponse::json(QByteArray(R"({"n":)") + QByteArray::number(++*count) + "}");
    });
    EXPECT_EQ(get("/products").data.toMap().value(QLatin1String("n")).toInteger(), 1);
    // The decoded answer is already cached, yet this request reaches the backend and gets 2: a
    // caller who wants bytes is not served the decoded entry.
    EXPECT_EQ(get("/products", {.keepJsonBytes = true}).jsonBytes, R"({"n":2})");

    const ApiResponse decoded = get("/products");
    const ApiResponse bytes = get("/products", {.keepJsonBytes = true});
    EXPECT_TRUE(decoded.isFromCache);
    EXPECT_TRUE(bytes.isFromCache);
    EXPECT_EQ(decoded.data.toMap().value(QLatin1String("n")).toInteger(), 1);
    EXPECT_EQ(bytes.jsonBytes, R"({"n":2})");

    // Identical GETs for bytes share one round trip; offline, the kept bytes answer.
    clock.advance(121s);
    // The kept bytes are now past the 120 s default, so the first call goes to the network and the
    // second joins it; both get 3.
    auto first = client.get("/products", {.keepJsonBytes = true});
    auto second = client.get("/products", {.keepJsonBytes = true});
    EXPECT_EQ(await(std::move(first)).jsonBytes, R"({"n":3})");
    const ApiResponse joined = await(std::move(second));
    EXPECT_TRUE(joined.isCoalesced);
    EXPECT_EQ(joined.jsonBytes, R"({"n":3})");
    backend.fault("GET", "/products", Fault::dropped());
    // Refresh passes over the fresh copy and asks the network, where the connection drops. The
    // bytes of round trip 3 come back, and the count stays at 3 because the handler never ran.
    const ApiResponse fallback = get("/products", {.refresh = true, .keepJsonBytes = true});
    EXPECT_TRUE(fallback.isFromExpiredCache);
    EXPECT_EQ(fallback.jsonBytes, R"({"n":3})");
    EXPECT_EQ(*count, 3);
}
