/*
 * Tests the security PIN dialog both as the API client raises it after a refused request and as a
 * modal opened directly. On the first path the backend refuses, the client calls the prompt
 * installed by the fixture, and the entered PIN goes out with the repeated request. On the second
 * path a test awaits the task from prompt(), which yields the PIN, or no value when the dialog is
 * cancelled. The reason given to the dialog decides whether it asks for a PIN, marks the last one
 * as wrong or sets up a new one.
 */
#include "support/sign_in_fixture.h"

#include "core/app_context.h"
#include "core/widgets/security_pin_dialog.h"
#include "features/auth/sign_in_pages.h"

#include "support/message_log.h"

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;
using fake::RecordedRequest;

namespace {

const QByteArray kPin = "4826";

// The backend's check: the right PIN passes, a wrong one is invalid, none is required.
FakeResponse pinGuard(const RecordedRequest &request)
{
    // An absent header is an empty optional and never equals kPin, which keeps "required" apart
    // from "invalid": no header gives the first code, a wrong value such as "1111" the second.
    const std::optional<QByteArray> pin = request.header("x-security-pin");
    if (pin == kPin)
        return FakeResponse::json(R"({"ok":true})");
    return FakeResponse::error(
        403, pin ? QStringLiteral("SECURITY_PIN_INVALID") : QStringLiteral("SECURITY_PIN_REQUIRED"),
        "PIN needed");
}

} // namespace

class SecurityPinTest : public SignInTest
{
protected:
    SecurityPinTest()
    {
        _window.resize(800, 600);
        _window.show();
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_window));
        // The context is filled before the pages are registered with it and before the prompt
        // below can use it.
        _app.api = &client;
        _app.auth = &auth;
        _app.translator = &_translator;
        _app.clock = &clock;
        _app.rootWindow = &_window;
        registerSignInPages(_router, _app);
        // Connects the client to the dialog: a request refused for its PIN ends up in
        // promptSecurityPin() with the matching reason.
        client.setSecurityPinPrompt(
            [this](SecurityPinReason reason) { return _app.promptSecurityPin(reason); });
    }

    // Counts visible dialogs only, since a closed one can remain a child of the window until it is
    // deleted.
    QList<SecurityPinDialog *> dialogs() const
    {
        QList<SecurityPinDialog *> open;
        for (SecurityPinDialog *dialog : _window.findChildren<SecurityPinDialog *>())
            if (dialog->isVisible())
                open.append(dialog);
        return open;
    }

    // Returns null after five seconds without a dialog, so callers assert on the result before
    // using it.
    SecurityPinDialog *waitForDialog()
    {
        if (!QTest::qWaitFor([this] { return !dialogs().isEmpty(); }, 5000))
            return nullptr;
        return dialogs().first();
    }

    QLineEdit *pinField(SecurityPinDialog *dialog) const
    {
        return dialog->findChild<QLineEdit *>(QStringLiteral("securityPinField"));
    }
    QPushButton *submit(SecurityPinDialog *dialog) const
    {
        return dialog->findChild<QPushButton *>(QStringLiteral("securityPinSubmit"));
    }

    // Opens the modal without any request behind it. The caller keeps the task and awaits it after
    // working the dialog.
    QCoro::Task<std::optional<QString>> prompt(SecurityPinReason reason)
    {
        return showSecurityPinModal(&_window, reason, {client, auth});
    }

    AppContext _app;
};

TEST_F(SecurityPinTest, TwoWaitingRequestsShareOnePromptAndBothGoThroughWithThePin)
{
    backend.on("POST", "/sales/:id/void", pinGuard);
    const ApiRequestOptions noOptions;
    auto first = client.post(QStringLiteral("/sales/a/void"), noOptions);
    auto second = client.post(QStringLiteral("/sales/b/void"), noOptions);
    // Both requests must have reached the backend before the PIN is typed, or the second might not
    // be waiting on the prompt at all.
    ASSERT_TRUE(QTest::qWaitFor([this] { return backend.requests().size() == 2; }, 5000));
    SecurityPinDialog *dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    // Both refusals are in by the time a later request is answered.
    sendMarkerRequest(client);
    EXPECT_EQ(dialogs().size(), 1);

    QTest::keyClicks(pinField(dialog), QString::fromLatin1(kPin));
    QTest::keyClick(pinField(dialog), Qt::Key_Return);

    EXPECT_EQ(await(std::move(first)).data, parseJson(R"({"ok":true})"));
    EXPECT_EQ(await(std::move(second)).data, parseJson(R"({"ok":true})"));
    for (const QString &path : {QStringLiteral("/sales/a/void"), QStringLiteral("/sales/b/void")}) {
        const QList<RecordedRequest> sent = backend.requestsTo("POST", path);
        // Each path is hit twice, first without the PIN and then with it, so a single entry
        // settles four requests in all.
        ASSERT_EQ(sent.size(), 2);
        EXPECT_EQ(sent.last().header("x-security-pin"), kPin);
    }
    EXPECT_TRUE(dialogs().isEmpty());
}

TEST_F(SecurityPinTest, OnlyFourToSixDigitsCanBeSubmitted)
{
    auto answer = prompt(SecurityPinReason::required);
    SecurityPinDialog *dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    QLineEdit *pin = pinField(dialog);
    EXPECT_EQ(pin->echoMode(), QLineEdit::Password);
    // The letter and the dash are dropped and "123" remains. That is one digit short, so neither
    // the button nor Return may submit.
    QTest::keyClicks(pin, QStringLiteral("1a2-3"));
    EXPECT_EQ(pin->text(), QStringLiteral("123"));
    EXPECT_FALSE(submit(dialog)->isEnabled());
    QTest::keyClick(pin, Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    // "123" and "4567" would make seven digits; the field stops at six.
    QTest::keyClicks(pin, QStringLiteral("4567"));
    EXPECT_EQ(pin->text(), QStringLiteral("123456"));
    EXPECT_TRUE(submit(dialog)->isEnabled());
    QTest::mouseClick(submit(dialog), Qt::LeftButton);
    EXPECT_EQ(await(std::move(answer)), QStringLiteral("123456"));
}

TEST_F(SecurityPinTest, AnInvalidPinIsPointedOut)
{
    for (const auto reason : {SecurityPinReason::required, SecurityPinReason::invalid}) {
        const bool invalid = reason == SecurityPinReason::invalid;
        SCOPED_TRACE(invalid);
        auto answer = prompt(reason);
        SecurityPinDialog *dialog = waitForDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("securityPinInvalid")) != nullptr,
                  invalid);
        EXPECT_EQ(pinField(dialog)->property("error").toBool(), invalid);
        // Escape answers with no value and also closes this round's dialog, so the next round
        // finds its own.
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_EQ(await(std::move(answer)), std::nullopt);
    }
}

TEST_F(SecurityPinTest, SetUpNeedsThePasswordAndARefusalLeavesTheDialogOpen)
{
    // Signs a user in first, because the end of the test reads the PIN flag from auth.user().
    await(auth.setAuth(
        signInToken(),
        UserInfo::fromJson(parseJson(sessionJson()).toMap().value(QStringLiteral("user")).toMap()),
        {}));
    backend.on("POST", "/users/me/security-pin", [](const RecordedRequest &request) {
        const JsonObject body = parseJson(request.body).toMap();
        if (body.value(QStringLiteral("currentPassword")).toString() != QStringLiteral("right"))
            return FakeResponse::error(400, "INVALID_PASSWORD", "The password is not correct");
        return FakeResponse::json("{}");
    });
    // Starts listening before the dialog opens, so the last check covers the refused attempt as
    // well as the accepted one.
    const MessageLog log;
    auto answer = prompt(SecurityPinReason::notSetup);
    SecurityPinDialog *dialog = waitForDialog();
    ASSERT_NE(dialog, nullptr);
    auto *password = dialog->findChild<QLineEdit *>(QStringLiteral("securityPinPassword"));
    ASSERT_NE(password, nullptr);
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    QTest::keyClicks(pinField(dialog), QStringLiteral("2468"));
    // The PIN is long enough, but setting one up also needs the password.
    EXPECT_FALSE(submit(dialog)->isEnabled());
    QTest::keyClicks(password, QStringLiteral("wrong"));
    saveScreenshot(QStringLiteral("security_pin_setup.png"), dialog);
    QTest::keyClick(password, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return toastShown(QStringLiteral("The password is not correct")); }, 5000));
    // The message can appear before the dialog has finished its request, so the end of the busy
    // state is awaited separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog->isBusy(); }, 5000));
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(submit(dialog)->isEnabled());
    // The PIN survives the refusal, so only the password has to be typed again.
    EXPECT_EQ(pinField(dialog)->text(), QStringLiteral("2468"));

    password->clear();
    QTest::keyClicks(password, QStringLiteral("right"));
    QTest::mouseClick(submit(dialog), Qt::LeftButton);
    EXPECT_EQ(await(std::move(answer)), QStringLiteral("2468"));
    // The stored user is updated without a new sign-in.
    EXPECT_EQ(auth.user()->hasSecurityPin, true);
    EXPECT_EQ(lastBody(QStringLiteral("/users/me/security-pin")),
              JsonObject({{QStringLiteral("securityPin"), QStringLiteral("2468")},
                          {QStringLiteral("currentPassword"), QStringLiteral("right")}}));
    // Neither the PIN nor the mistyped password may turn up in the logged messages.
    EXPECT_FALSE(log.mentions(QStringLiteral("2468")) || log.mentions(QStringLiteral("wrong")));
}
