#include "support/api_client_fixture.h"

#include "core/network/url_encoding.h"
#include "domain/json_reader.h"

#include "support/message_log.h"

#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTest>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;
using fake::FakeResponse;
using fake::Fault;

namespace {

const char kServerKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg0UTZaYwyI5mzuIvV
Dq8S7gYcHNrCTu4tpdDjcHqk9rGhRANCAASJXxzPgnbaavcHNZthLAzD3TKsAvQG
GvWXqrv+iixIRDz4kK3Ehg0HEVEjXfcsGXrYloF7W423b6aGwbHSxnFS
-----END PRIVATE KEY-----
)";

// Self-signed, so no trust store accepts it.
const char kServerCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBfzCCASWgAwIBAgIUX5UCCgxi+lcSy0O887yGXCnhHdIwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNDEzNTg1M1oYDzIxMjYxMTIw
MTM1ODUzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASJXxzPgnbaavcHNZthLAzD3TKsAvQGGvWXqrv+iixIRDz4kK3Ehg0H
EVEjXfcsGXrYloF7W423b6aGwbHSxnFSo1MwUTAdBgNVHQ4EFgQU4X/Ae8eGdoty
7jHaqKNx/0hxtukwHwYDVR0jBBgwFoAU4X/Ae8eGdoty7jHaqKNx/0hxtukwDwYD
VR0TAQH/BAUwAwEB/zAKBggqhkjOPQQDAgNIADBFAiEAvthjhijpqRFnO2vmpvn/
4Jew/bJISi5hus0Z8HNJCO8CICobv6yFzCpsAToMSHQ6grCdfwXPOFBjX+CJ4j53
J+oF
-----END CERTIFICATE-----
)";

QUrl loopbackUrl(const char *scheme, quint16 port)
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/api").arg(QLatin1String(scheme)).arg(port));
}

} // namespace

TEST_F(ApiClientTest, SessionHeadersAreReadAfreshForEveryRequest)
{
    backend.on("POST", "/notes", FakeResponse::json(R"({"id":"n1"})", 201));
    backend.on("GET", "/notes", FakeResponse::json("[]"));

    secrets = MemorySecretStore();
    await(client.post("/notes", {.body = JsonObject{{"text", "hi"}}}));

    secrets = MemorySecretStore(QStringLiteral("token-2"));
    preferences.setString("active_store_id", "S1");
    await(client.post("/notes", {.headers = {{"Authorization", "Bearer caller"}}}));
    await(client.post("/notes", {.headers = {{"X-Store-Id", "S9"}}}));
    get("/notes", {.query = {{"page", "2"}}});

    const auto posts = backend.requestsTo("POST", "/notes");
    ASSERT_EQ(posts.size(), 3);
    EXPECT_EQ(posts[0].header("authorization"), std::nullopt);
    EXPECT_EQ(posts[0].header("x-store-id"), std::nullopt);
    EXPECT_EQ(posts[0].header("content-type"), "application/json");
    EXPECT_EQ(posts[0].body, R"({"text":"hi"})");
    EXPECT_EQ(posts[1].header("authorization"), "Bearer token-2");
    EXPECT_EQ(posts[1].header("x-store-id"), "S1");
    EXPECT_EQ(posts[2].header("x-store-id"), "S9");
    const auto gets = backend.requestsTo("GET", "/notes");
    ASSERT_EQ(gets.size(), 1);
    EXPECT_EQ(gets[0].rawQuery, "page=2");
    EXPECT_EQ(gets[0].header("authorization"), "Bearer token-2");
}

TEST_F(ApiClientTest, SessionHeadersNeverLeaveTheBaseAddress)
{
    fake::FakeBackend elsewhere;
    elsewhere.on("GET", "/steal", FakeResponse::json("{}"));
    const QByteArray target = elsewhere.baseUrl().toEncoded() + "/steal";
    backend.on("GET", "/moved", FakeResponse::json("{}", 302).withHeader("Location", target));

    const ApiException redirect = failureOf(client.get("/moved"));
    EXPECT_EQ(redirect.kind(), ApiErrorKind::BadResponse);
    EXPECT_EQ(redirect.statusCode(), 302);

    // A path is always relative to the base: an address in its place is refused.
    for (const QString &path :
         QStringList{QString::fromLatin1(target), "steal", "/products?id=1", "/a#b"}) {
        SCOPED_TRACE(path.toStdString());
        EXPECT_THROW(await(client.get(path)), std::invalid_argument);
    }
    EXPECT_TRUE(elsewhere.requests().isEmpty());
}

TEST_F(ApiClientTest, HostileValuesTravelAsOneSegmentAndOneQueryValue)
{
    backend.on("GET", "/products/:id", FakeResponse::json("{}"));
    backend.on("DELETE", "/products/:id/barcodes/:code", FakeResponse::json("{}"));
    const QString hostile = QStringLiteral("a+b c&d=e/#?");

    get("/products/" + encodePathSegment(hostile),
        {.query = {{"search", hostile}, {"q&x", "ü 1%"}}});
    await(client.del("/products/" + encodePathSegment("../users") + "/barcodes/" +
                     encodePathSegment("%2F")));

    const auto received = backend.requests();
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0].pathParams.value("id"), hostile);
    EXPECT_EQ(received[0].queryValue("search"), hostile);
    EXPECT_EQ(received[0].queryValue("q&x"), "ü 1%");
    EXPECT_TRUE(received[0].rawQuery.startsWith("search=a%2Bb%20c%26d%3De%2F%23%3F&"));
    EXPECT_EQ(received[1].pathParams.value("id"), "../users");
    EXPECT_EQ(received[1].pathParams.value("code"), "%2F");

    EXPECT_THROW(encodePathSegment(".."), std::invalid_argument);
    EXPECT_THROW(encodePathSegment("."), std::invalid_argument);
}

TEST_F(ApiClientTest, FailureStatusesReachTheirHooksAndStillFail)
{
    QStringList calls;
    client.initialize([&] { calls << "unauthorized"; });
    client.setMaintenanceHook([&](const QString &message, bool custom) {
        calls << QStringLiteral("maintenance %1 %2").arg(message).arg(custom);
    });
    client.setForcedLogoutHook([&](const QString &message) { calls << "logout " + message; });
    client.setOrgCountryHook([&](const QString &country) { calls << "country " + country; });

    const struct
    {
        const char *name;
        FakeResponse response;
        QStringList calls;
    } cases[] = {
        {"401 with a code", FakeResponse::error(401, "MAINTENANCE_MODE", "x"), {"unauthorized"}},
        {"401 with org country",
         FakeResponse::json("{}", 401).withHeader("x-organization-country", "NP"),
         {"country NP", "unauthorized"}},
        {"maintenance, custom",
         FakeResponse::json(R"({"code":"MAINTENANCE_MODE","message":"Back at 5","custom":true})",
                            503),
         {"maintenance Back at 5 1"}},
        {"maintenance without message",
         FakeResponse::json(R"({"code":"MAINTENANCE_MODE"})", 503),
         {"maintenance  0"}},
        {"503 without the code", FakeResponse::error(503, "OVERLOADED", "Busy"), {}},
        {"deactivated",
         FakeResponse::error(403, "ORGANIZATION_DEACTIVATED", "Closed by admin"),
         {"logout Closed by admin"}},
        {"deactivated without message",
         FakeResponse::json(R"({"code":"ORGANIZATION_DEACTIVATED"})", 403),
         {"logout Your organization has been deactivated."}},
        {"other 403", FakeResponse::error(403, "FORBIDDEN", "No"), {}},
        {"404 with org country",
         FakeResponse::json("{}", 404).withHeader("x-organization-country", "IN"),
         {"country IN"}},
        {"not JSON", FakeResponse{500, "<html>oops</html>", "text/html", {}}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        backend.on("POST", "/sales", c.response);
        const ApiException failure = failureOf(client.post("/sales"));
        EXPECT_EQ(failure.kind(), ApiErrorKind::BadResponse);
        EXPECT_EQ(failure.statusCode(), c.response.status);
        ASSERT_TRUE(failure.response());
        EXPECT_EQ(failure.response()->data, c.response.contentType == "text/html"
                                                ? JsonValue(QString::fromUtf8(c.response.body))
                                                : parseJson(c.response.body));
        EXPECT_EQ(calls, c.calls);
    }

    calls.clear();
    backend.on("GET", "/me", FakeResponse::json("{}").withHeader("x-organization-country", "BD"));
    get("/me");
    EXPECT_EQ(calls, QStringList{"country BD"});
}

TEST_F(ApiClientTest, ASuccessWithAnUnreadableBodyIsMalformed)
{
    backend.on("GET", "/broken", FakeResponse::json(R"({"id":)"));
    backend.on("GET", "/empty", FakeResponse::json(""));
    EXPECT_THROW(get("/broken"), MalformedResponseException);
    EXPECT_TRUE(get("/empty").data.isNull());
}

TEST_F(ApiClientTest, ABodyAboveItsRequestsSizeIsRefusedUnread)
{
    const QByteArray text = '"' + QByteArray(998, 'x') + '"';
    backend.on("GET", "/page", FakeResponse::json(text));
    backend.on("GET", "/failing", FakeResponse{500, text, "text/plain", {}});
    EXPECT_EQ(get("/page", {.noCache = true, .maxBodySize = 1000}).data.toString().size(), 998);
    try {
        get("/page", {.noCache = true, .maxBodySize = 999});
        ADD_FAILURE() << "a body above its size was taken";
    } catch (const MalformedResponseException &error) {
        EXPECT_EQ(error.message(), QStringLiteral("GET /api/page answered with a body of more "
                                                  "than 999 bytes, which answers of its kind "
                                                  "never need: refused"));
    }

    // An error answer still fails by its status.
    const ApiException failure = failureOf(client.get("/failing", {.maxBodySize = 512}));
    EXPECT_EQ(failure.kind(), ApiErrorKind::BadResponse);
    EXPECT_EQ(failure.statusCode(), 500);
    EXPECT_TRUE(failure.response()->data.isNull());
    EXPECT_EQ(failure.detail(),
              QStringLiteral("GET /api/failing answered 500 with a body of more than 512 bytes "
                             "(not read)"));

    // A body that announces no size is cut off once it has grown beyond it.
    backend.serveEvents(QStringLiteral("/stream"));
    auto streaming = client.get("/stream", {.noCache = true, .maxBodySize = 64 * 1024});
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.openEventStreams() == 1; }));
    for (int piece = 0; piece < 4; ++piece)
        backend.sendEvent(QByteArray(32 * 1024, 'x'));
    EXPECT_THROW(await(std::move(streaming)), MalformedResponseException);
}

TEST_F(ApiClientTest, TimeOutsAreToldApartFromCancels)
{
    backend.on("GET", "/slow", FakeResponse::json("{}"));
    backend.fault("GET", "/slow", Fault::hanging());
    const auto quick = makeClient(backend.baseUrl(), {kTimeout, 300ms});
    EXPECT_EQ(failureOf(quick->get("/slow")).kind(), ApiErrorKind::ReceiveTimeout);

    CancelToken token;
    auto cancelled = client.get("/slow", {.cancelToken = token});
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 2; }));
    token.cancel();
    EXPECT_EQ(failureOf(std::move(cancelled)).kind(), ApiErrorKind::Cancelled);

    // A cancelled token stops a request before it is sent.
    backend.clearRequests();
    EXPECT_EQ(failureOf(client.get("/slow", {.cancelToken = token})).kind(),
              ApiErrorKind::Cancelled);
    EXPECT_EQ(hits("GET", "/slow"), 0);
    backend.releaseHung();
}

TEST_F(ApiClientTest, AServerThatNeverAnswersTheHandshakeIsAConnectionTimeOut)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const auto quick = makeClient(loopbackUrl("https", silent.serverPort()), {300ms, kTimeout});
    EXPECT_EQ(failureOf(quick->get("/x")).kind(), ApiErrorKind::ConnectionTimeout);

    const quint16 closedPort = silent.serverPort();
    silent.close();
    const auto refused = makeClient(loopbackUrl("http", closedPort), {kTimeout, kTimeout});
    const ApiException failure = failureOf(refused->get("/x"));
    EXPECT_EQ(failure.kind(), ApiErrorKind::ConnectionError);
    EXPECT_FALSE(failure.response());
}

TEST_F(ApiClientTest, AnUntrustedCertificateIsNeverAccepted)
{
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(QByteArray(kServerKey), QSsl::Ec));
    tls.setLocalCertificate(QSslCertificate(QByteArray(kServerCertificate)));
    QSslServer server;
    server.setSslConfiguration(tls);
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));

    const auto secure = makeClient(loopbackUrl("https", server.serverPort()), {kTimeout, kTimeout});
    EXPECT_EQ(failureOf(secure->get("/x")).kind(), ApiErrorKind::BadCertificate);
}

TEST_F(ApiClientTest, ClosingTheClientFailsOpenRequestsAsCancelled)
{
    backend.fault("GET", "/slow", Fault::hanging());
    auto closing = makeClient(backend.baseUrl(), {kTimeout, kTimeout});
    auto open = closing->get("/slow");
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }));
    closing.reset();
    EXPECT_EQ(failureOf(std::move(open)).kind(), ApiErrorKind::Cancelled);
    backend.releaseHung();
}

TEST_F(ApiClientTest, TheTokenReachesNeitherTheLogNorTheFailure)
{
    const MessageLog log;
    secrets = MemorySecretStore(QStringLiteral("secret-token-5f2c"));
    backend.on("GET", "/me", FakeResponse::error(401, "UNAUTHORIZED", "Expired"));
    const ApiException failure = failureOf(client.get("/me"));
    EXPECT_FALSE(QString::fromUtf8(failure.what()).contains("secret-token-5f2c"));
    EXPECT_FALSE(log.mentions("secret-token-5f2c"));
}
