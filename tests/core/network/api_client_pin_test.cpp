/*
 * Tests how the client handles a 403 that asks for a security PIN: it opens a prompt, sends the
 * request again with the PIN in a header, and lets requests that fail meanwhile share the prompt.
 * PinPad plays the dialog and pinGuard the server, whose answer to a missing PIN is the code named
 * in the path. The country hook runs for each refusal, which tells a test how many refusals the
 * client has processed.
 */
#include "support/api_client_fixture.h"

#include "support/message_log.h"

#include <QTest>

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;
using fake::RecordedRequest;

namespace {

const QByteArray kPin = "4826";

// Stands in for the PIN dialog: records every prompt, answers from its script, and leaves the
// prompt open for the test to answer when the script is empty.
class PinPad
{
public:
    using Answer = SharedOutcome<std::optional<QString>>;

    // The returned function captures this, so the pad must outlive any use of the prompt by a
    // client.
    SecurityPinPrompt prompt()
    {
        return [this](SecurityPinReason reason) {
            reasons.append(reason);
            // The outcome is kept in the list before anything waits on it, so a test can settle an
            // open prompt later through open.
            open.append(std::make_shared<Answer>());
            // Takes one scripted answer per prompt, in order. A scripted nullopt is a dismissal,
            // unlike an empty script, which leaves the prompt unanswered.
            if (!script.isEmpty())
                open.last()->settle(script.takeFirst());
            return Answer::wait(open.last());
        };
    }

    QList<std::optional<QString>> script;
    QList<SecurityPinReason> reasons;
    QList<std::shared_ptr<Answer>> open;
};

// The backend's PIN check: the right PIN passes, a wrong one is invalid, and without one the
// route answers the code named in its path.
FakeResponse pinGuard(const RecordedRequest &request)
{
    const std::optional<QByteArray> pin = request.header("x-security-pin");
    // An absent header compares unequal to kPin, so a request without a PIN goes on to the
    // refusal.
    if (pin == kPin)
        return FakeResponse::json(R"({"ok":true})");
    const QString code = pin ? QStringLiteral("SECURITY_PIN_INVALID")
                             : request.pathParams.value(QStringLiteral("code"));
    // The country header is what makes the client call the hook that counts refusals.
    return FakeResponse::error(403, code, "PIN needed").withHeader("x-organization-country", "BD");
}

} // namespace

class ApiClientPinTest : public ApiClientTest
{
protected:
    ApiClientPinTest()
    {
        // One guard serves both methods: the POST tests look at resending, the GET test at sharing
        // an answer.
        backend.on("POST", "/pin/:code", pinGuard);
        backend.on("GET", "/pin/:code", pinGuard);
        client.setSecurityPinPrompt(_pad.prompt());
        client.setOrgCountryHook([this](const QString &) { ++_pinFailures; });
    }

    PinPad _pad;
    int _pinFailures = 0;
};

TEST_F(ApiClientPinTest, ConcurrentRequestsShareOnePromptAndAreEachSentOnceMore)
{
    // Created before the first request so that it covers the whole exchange; the PIN must not show
    // up in any message.
    const MessageLog log;
    // The bodies differ so that the two resent requests can be told apart at the end.
    auto first = client.post("/pin/SECURITY_PIN_REQUIRED", {.body = JsonObject{{"n", 1}}});
    auto second = client.post("/pin/SECURITY_PIN_REQUIRED", {.body = JsonObject{{"n", 2}}});
    // Both have failed and joined the prompt once the country hook has seen both answers.
    ASSERT_TRUE(QTest::qWaitFor([this] { return _pinFailures == 2; }));
    ASSERT_EQ(_pad.open.size(), 1);
    // One answer settles the prompt for both requests, which together makes 4 sent: two refused
    // and two repeated with the PIN.
    _pad.open[0]->settle(QString::fromLatin1(kPin));

    EXPECT_EQ(await(std::move(first)).data, parseJson(R"({"ok":true})"));
    EXPECT_EQ(await(std::move(second)).data, parseJson(R"({"ok":true})"));
    EXPECT_EQ(_pad.reasons, QList{SecurityPinReason::required});
    const auto sent = backend.requestsTo("POST", "/pin/SECURITY_PIN_REQUIRED");
    ASSERT_EQ(sent.size(), 4);
    QList<QByteArray> retriedBodies;
    for (const RecordedRequest &request : sent) {
        if (request.header("x-security-pin") == kPin)
            retriedBodies.append(request.body);
    }
    // The two resends may arrive in either order, so they are sorted before the comparison.
    std::sort(retriedBodies.begin(), retriedBodies.end());
    EXPECT_EQ(retriedBodies, (QList<QByteArray>{R"({"n":1})", R"({"n":2})"}));
    EXPECT_FALSE(log.mentions(QString::fromLatin1(kPin)));
}

TEST_F(ApiClientPinTest, DismissingThePromptFailsEveryWaitingRequestWithItsFirstAnswer)
{
    auto first = client.post("/pin/SECURITY_PIN_REQUIRED");
    auto second = client.post("/pin/SECURITY_PIN_REQUIRED");
    ASSERT_TRUE(QTest::qWaitFor([this] { return _pinFailures == 2; }));
    // Settling with nullopt is how the dialog reports that it was dismissed.
    _pad.open[0]->settle(std::nullopt);

    // Each request fails with the 403 it first received, not with an error about the prompt, and
    // the 2 hits show that nothing was sent again.
    for (auto *task : {&first, &second}) {
        const ApiException failure = failureOf(std::move(*task));
        EXPECT_EQ(failure.statusCode(), 403);
        EXPECT_EQ(failure.errorBody().code, "SECURITY_PIN_REQUIRED");
    }
    EXPECT_EQ(hits("POST", "/pin/SECURITY_PIN_REQUIRED"), 2);
}

TEST_F(ApiClientPinTest, EachReasonOpensItsPromptAndOnlyAGivenPinIsRetried)
{
    // The answers are the script of the prompts, and requests counts the first attempt too. In the
    // second row the bare request is refused as required, 1111 is refused as invalid and 4826
    // passes, which makes 3 requests and two prompts.
    const struct
    {
        const char *code;
        QList<std::optional<QString>> answers;
        QList<SecurityPinReason> reasons;
        int requests;
        const char *failureCode; // nullptr: the request succeeds
    } cases[] = {
        {"SECURITY_PIN_REQUIRED", {kPin}, {SecurityPinReason::required}, 2, nullptr},
        // The retry fails again: a fresh prompt opens, worded for a wrong PIN.
        {"SECURITY_PIN_REQUIRED",
         {"1111", kPin},
         {SecurityPinReason::required, SecurityPinReason::invalid},
         3,
         nullptr},
        {"SECURITY_PIN_REQUIRED",
         {"1111", std::nullopt},
         {SecurityPinReason::required, SecurityPinReason::invalid},
         2,
         "SECURITY_PIN_INVALID"},
        // Setting a PIN up never sends the request again.
        {"SECURITY_PIN_NOT_SETUP",
         {kPin},
         {SecurityPinReason::notSetup},
         1,
         "SECURITY_PIN_NOT_SETUP"},
        {"SECURITY_PIN_INVALID",
         {std::nullopt},
         {SecurityPinReason::invalid},
         1,
         "SECURITY_PIN_INVALID"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " answered " + std::to_string(c.answers.size()));
        // Several rows use the same path, so requests and reasons left over from the row before
        // would spoil the counts.
        backend.clearRequests();
        _pad.reasons.clear();
        _pad.script = c.answers;
        const QString path = QStringLiteral("/pin/") + QLatin1String(c.code);
        if (c.failureCode) {
            EXPECT_EQ(failureOf(client.post(path)).errorBody().code, c.failureCode);
        } else {
            EXPECT_EQ(await(client.post(path)).statusCode, 200);
        }
        EXPECT_EQ(_pad.reasons, c.reasons);
        EXPECT_EQ(hits("POST", path), c.requests);
    }
}

TEST_F(ApiClientPinTest, WithoutAPromptOrWithAFailingOneTheRequestFails)
{
    // A client of its own, because the fixture's client already has a prompt. With none set, the
    // 403 goes straight to the caller.
    const auto bare = makeClient(backend.baseUrl(), {kTimeout, kTimeout});
    EXPECT_EQ(failureOf(bare->post("/pin/SECURITY_PIN_REQUIRED")).statusCode(), 403);

    bare->setSecurityPinPrompt([](SecurityPinReason) -> QCoro::Task<std::optional<QString>> {
        throw std::runtime_error("no window to show the prompt in");
    });
    // The prompt's own exception comes out unchanged instead of being turned into the 403.
    EXPECT_THROW(await(bare->post("/pin/SECURITY_PIN_REQUIRED")), std::runtime_error);
}

TEST_F(ApiClientPinTest, IdenticalGetsThatWaitedForTheFirstAttemptReceiveTheResendsAnswer)
{
    // With the answer scripted, the prompt settles as soon as it opens and the test need not wait
    // for the refusals.
    _pad.script = {kPin};
    auto first = client.get("/pin/SECURITY_PIN_REQUIRED");
    auto second = client.get("/pin/SECURITY_PIN_REQUIRED");

    const ApiResponse firstAnswer = await(std::move(first));
    const ApiResponse secondAnswer = await(std::move(second));
    EXPECT_FALSE(firstAnswer.isCoalesced);
    // The second GET stays joined through the prompt and the resend. It neither sees the first 403
    // nor asks by itself, so there are 2 hits, the refused attempt and the resend, and one prompt.
    EXPECT_TRUE(secondAnswer.isCoalesced);
    EXPECT_EQ(secondAnswer.data, parseJson(R"({"ok":true})"));
    EXPECT_EQ(hits("GET", "/pin/SECURITY_PIN_REQUIRED"), 2);
    EXPECT_EQ(_pad.reasons.size(), 1);
}
