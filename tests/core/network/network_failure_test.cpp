#include "support/api_client_fixture.h"

#include "core/network/network_failure.h"

#include <functional>
#include <optional>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;

TEST(NetworkFailure, TheReplyCodeAloneDecidesTheKind)
{
    using E = QNetworkReply::NetworkError;
    const struct
    {
        E error;
        ApiErrorKind kind;
        bool network;
    } cases[] = {
        {E::ConnectionRefusedError, ApiErrorKind::ConnectionError, true},
        {E::RemoteHostClosedError, ApiErrorKind::ConnectionError, true},
        {E::HostNotFoundError, ApiErrorKind::ConnectionError, true},
        {E::TemporaryNetworkFailureError, ApiErrorKind::ConnectionError, true},
        {E::NetworkSessionFailedError, ApiErrorKind::ConnectionError, true},
        {E::UnknownNetworkError, ApiErrorKind::ConnectionError, true},
        {E::ProxyConnectionRefusedError, ApiErrorKind::ConnectionError, true},
        {E::ProxyConnectionClosedError, ApiErrorKind::ConnectionError, true},
        {E::ProxyNotFoundError, ApiErrorKind::ConnectionError, true},
        {E::UnknownProxyError, ApiErrorKind::ConnectionError, true},
        {E::TimeoutError, ApiErrorKind::ConnectionTimeout, true},
        {E::ProxyTimeoutError, ApiErrorKind::ConnectionTimeout, true},
        {E::SslHandshakeFailedError, ApiErrorKind::BadCertificate, false},
        {E::OperationCanceledError, ApiErrorKind::Cancelled, false},
        {E::ProxyAuthenticationRequiredError, ApiErrorKind::Unknown, false},
        {E::TooManyRedirectsError, ApiErrorKind::Unknown, false},
        {E::ProtocolFailure, ApiErrorKind::Unknown, false},
        {E::UnknownContentError, ApiErrorKind::Unknown, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.error));
        const ApiErrorKind kind = transportFailureKind(c.error);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(isNetworkFailure(ApiException(kind, QString())), c.network);
    }
}

TEST(NetworkFailure, ItsWordsNeverMakeAFailureTheNetworks)
{
    for (const char *words : {"SocketException", "Connection refused", "Network unreachable"}) {
        SCOPED_TRACE(words);
        EXPECT_FALSE(isNetworkFailure(ApiException(ApiErrorKind::Unknown, QString(words))));
    }
}

TEST_F(ApiClientTest, OnlyAFailureOfTheNetworkFallsBackToAnOldCopy)
{
    // Each case breaks a backend that has answered once; without a backend the server is gone.
    using Break = std::function<void(fake::FakeBackend &)>;
    const struct
    {
        const char *name;
        Break breakIt;
        ApiErrorKind kind;
        bool fallsBack;
    } cases[] = {
        {"refused", nullptr, ApiErrorKind::ConnectionError, true},
        {"dropped",
         [](fake::FakeBackend &server) { server.fault("GET", "/products", Fault::dropped()); },
         ApiErrorKind::ConnectionError, true},
        {"silent",
         [](fake::FakeBackend &server) { server.fault("GET", "/products", Fault::hanging()); },
         ApiErrorKind::ReceiveTimeout, true},
        {"server error",
         [](fake::FakeBackend &server) {
             server.on("GET", "/products", FakeResponse::error(500, "X", "down"));
         },
         ApiErrorKind::BadResponse, false},
        {"not found",
         [](fake::FakeBackend &server) {
             server.on("GET", "/products", FakeResponse::error(404, "X", "gone"));
         },
         ApiErrorKind::BadResponse, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<fake::FakeBackend> server(std::in_place);
        server->on("GET", "/products", FakeResponse::json(R"({"n":1})"));
        const auto quick = makeClient(server->baseUrl(), {kTimeout, 300ms});
        await(quick->get("/products"));
        quick->cache().markAllStale();
        clock.advance(24h);
        if (c.breakIt)
            c.breakIt(*server);
        else
            server.reset();

        const QString path = QStringLiteral("/products");
        // A page never asked for has no copy to fall back to.
        const ApiRequestOptions uncopied{.query = {{"page", "2"}}};
        EXPECT_EQ(failureOf(quick->get(path, uncopied)).kind(), c.kind);
        if (c.fallsBack) {
            EXPECT_TRUE(await(quick->get(path)).isFromExpiredCache);
        } else {
            EXPECT_EQ(failureOf(quick->get(path)).kind(), c.kind);
        }
        if (server)
            server->releaseHung();
    }
}
