/*
 * Drives the two steps of a password reset, asking for a code by email and then sending the code
 * with a new password, against a fake backend. Tests of the second step begin with
 * reachCodeStep(), which registers a successful answer to the first request and waits for the code
 * field. They then register the answer to the reset request before clicking. Results are read from
 * the banner, the router, the recorded request bodies and the error log.
 */
#include "support/error_log_capture.h"
#include "support/sign_in_fixture.h"

#include "features/auth/providers/forgot_password_provider.h"
#include "features/auth/screens/forgot_password_screen.h"

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;

namespace {

const QString kForgot = QStringLiteral("/auth/forgot-password");
const QString kReset = QStringLiteral("/auth/reset-password");

} // namespace

class ForgotPasswordScreenTest : public SignInTest
{
protected:
    void reachCodeStep()
    {
        backend.on("POST", kForgot, FakeResponse::json("{}"));
        open<ForgotPasswordScreen>();
        type(QStringLiteral("forgotEmail"), QStringLiteral("  amina@shop.test "));
        click(QStringLiteral("forgotSend"));
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                // isHidden() tells only about the field itself. isVisibleTo() also takes in the
                // parents up to the window, so a field inside a hidden step does not count as
                // reached.
                return !find(QStringLiteral("forgotCode"))->isHidden() &&
                       find(QStringLiteral("forgotCode"))->isVisibleTo(&_window);
            },
            5000));
    }
};

TEST_F(ForgotPasswordScreenTest, ResetThenSignInPage)
{
    // The login page is put under the reset page, so the stack starts with two entries and the
    // later check for one entry shows that the reset page is gone.
    _router.go(QStringLiteral("/login"));
    _router.push(QStringLiteral("/forgot-password"));
    reachCodeStep();
    saveScreenshot(QStringLiteral("forgot_code_step.png"));
    EXPECT_EQ(lastBody(kForgot),
              JsonObject({{QStringLiteral("email"), QStringLiteral("amina@shop.test")}}));
    EXPECT_TRUE(find<QLabel>(QStringLiteral("authSubtitle"))
                    ->text()
                    .contains(QStringLiteral("amina@shop.test")));

    backend.on("POST", kReset, FakeResponse::json("{}"));
    auto *reset = find<QPushButton>(QStringLiteral("forgotReset"));
    // The letter is dropped and five digits remain, one short of what enables the button.
    type(QStringLiteral("forgotCode"), QStringLiteral("12a345"));
    EXPECT_EQ(field(QStringLiteral("forgotCode"))->text(), QStringLiteral("12345"));
    EXPECT_FALSE(reset->isEnabled());
    // Enter does not go through the disabled button, so it needs its own check; the request count
    // further down shows that nothing was sent.
    QTest::keyClick(field(QStringLiteral("forgotCode")), Qt::Key_Return);
    // Typing appends: 12345 and 67 would make seven digits, and the last is cut off to leave
    // 123456.
    type(QStringLiteral("forgotCode"), QStringLiteral("67"));
    EXPECT_EQ(field(QStringLiteral("forgotCode"))->text(), QStringLiteral("123456"));
    EXPECT_TRUE(reset->isEnabled());
    // The space inside the password must arrive unchanged, as the request body below confirms.
    type(QStringLiteral("forgotNewPassword"), QStringLiteral("n3w pass"));
    EXPECT_EQ(field(QStringLiteral("forgotNewPassword"))->echoMode(), QLineEdit::Password);
    click(QStringLiteral("forgotReset"));

    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return _router.stack().size() == 1 && location() == QStringLiteral("/login"); },
        5000));
    EXPECT_EQ(hits("POST", kReset), 1); // Enter with five digits sent nothing
    EXPECT_EQ(lastBody(kReset),
              JsonObject({{QStringLiteral("email"), QStringLiteral("amina@shop.test")},
                          {QStringLiteral("code"), QStringLiteral("123456")},
                          {QStringLiteral("password"), QStringLiteral("n3w pass")}}));
    // A reset does not sign the user in: no token is held, and the login page is where the flow
    // ends.
    EXPECT_FALSE(auth.token().has_value());
    EXPECT_TRUE(toastShown(tr("auth.resetCodeSent")));
    EXPECT_TRUE(toastShown(tr("auth.resetDone")));
}

TEST_F(ForgotPasswordScreenTest, PastedCodesKeepTheirDigitsUpToSix)
{
    reachCodeStep();
    QLineEdit *code = field(QStringLiteral("forgotCode"));
    // The digits here are 48261957, of which the first six stay. Cutting to six characters before
    // filtering would take "4-8 2a" and leave just 482.
    QApplication::clipboard()->setText(QStringLiteral("4-8 2a6x1957"));
    code->setFocus();
    code->paste();
    EXPECT_EQ(code->text(), QStringLiteral("482619"));
}

TEST_F(ForgotPasswordScreenTest, AFailedResetKeepsTheStepAndAnEditClearsTheBanner)
{
    reachCodeStep();
    backend.on("POST", kReset, FakeResponse::error(400, "INVALID_CODE", "Code expired"));
    type(QStringLiteral("forgotCode"), QStringLiteral("123456"));
    type(QStringLiteral("forgotNewPassword"), QStringLiteral("pw"));
    click(QStringLiteral("forgotReset"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner() == QStringLiteral("Code expired"); }, 5000));
    // The refusal must not throw the user back to the email step or empty the password, so that
    // another try needs only a corrected code.
    EXPECT_EQ(_page->findChild<ForgotPasswordProvider *>()->step(),
              ForgotPasswordProvider::Step::code);
    EXPECT_EQ(field(QStringLiteral("forgotNewPassword"))->text(), QStringLiteral("pw"));
    // Removing one digit is an edit like typing one, and is enough to clear the banner.
    QTest::keyClick(field(QStringLiteral("forgotCode")), Qt::Key_Backspace);
    EXPECT_EQ(banner(), QString());
}

// A reset refused for its password leaves the code valid: the error answer that echoes the request
// is logged with its own code and without the one the user was sent.
TEST_F(ForgotPasswordScreenTest, AnEchoedResetCodeNeverReachesTheErrorLog)
{
    reachCodeStep();
    // The answer has two fields named code: the error's own at the top and the user's inside the
    // echoed request. The log must keep the first and drop the second, so removing each code field
    // would not do.
    backend.on("POST", kReset,
               FakeResponse::json(R"({"code":"WEAK_PASSWORD","message":"Password too weak",)"
                                  R"("request":{"email":"amina@shop.test","code":"482619"}})",
                                  400));
    // Created before the click, so that the refused request is logged while the capture exists.
    const ErrorLogCapture log;
    type(QStringLiteral("forgotCode"), QStringLiteral("482619"));
    type(QStringLiteral("forgotNewPassword"), QStringLiteral("pw"));
    click(QStringLiteral("forgotReset"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return banner() == QStringLiteral("Password too weak"); }, 5000));
    const QString logged = log.lines().join(u'\n');
    EXPECT_TRUE(logged.contains(QStringLiteral(R"("code":"WEAK_PASSWORD")")))
        << logged.toStdString();
    EXPECT_FALSE(logged.contains(QStringLiteral("482619"))) << logged.toStdString();
}

// With the request refused there is no code to enter, so the email field stays in view, and the
// single hit shows that the request is not repeated by itself.
TEST_F(ForgotPasswordScreenTest, AFailedRequestForACodeStaysOnTheEmailStep)
{
    backend.on("POST", kForgot, FakeResponse::error(404, "NOT_FOUND", "No such account"));
    open<ForgotPasswordScreen>();
    type(QStringLiteral("forgotEmail"), QStringLiteral("x@y.zz"));
    click(QStringLiteral("forgotSend"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return banner() == QStringLiteral("No such account"); }, 5000));
    EXPECT_TRUE(field(QStringLiteral("forgotEmail"))->isVisibleTo(&_window));
    EXPECT_EQ(hits("POST", kForgot), 1);
}

// The backend alone judges the address: an empty or malformed one is sent, trimmed, and its
// refusal shows in the banner.
TEST_F(ForgotPasswordScreenTest, AnyAddressGoesToTheBackend)
{
    backend.on("POST", kForgot, FakeResponse::error(422, "INVALID_EMAIL", "Not an address"));
    open<ForgotPasswordScreen>();
    for (const char *typed : {"", "  amina@shop "}) {
        SCOPED_TRACE(typed);
        const int before = hits("POST", kForgot);
        // Both passes use the same page and typing appends, so the text of the pass before has to
        // go first.
        field(QStringLiteral("forgotEmail"))->clear();
        type(QStringLiteral("forgotEmail"), QString::fromLatin1(typed));
        click(QStringLiteral("forgotSend"));
        // The new hit is awaited before the banner, because both passes expect the same text and
        // the one left from the first pass could satisfy the second.
        ASSERT_TRUE(QTest::qWaitFor([&] { return hits("POST", kForgot) == before + 1; }, 5000));
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return banner() == QStringLiteral("Not an address"); }, 5000));
        EXPECT_EQ(lastBody(kForgot),
                  JsonObject({{QStringLiteral("email"), QString::fromLatin1(typed).trimmed()}}));
    }
}
