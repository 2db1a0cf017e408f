/*
 * Takes the registration page through its two steps, the form and the code, against a fake backend
 * whose answers each test sets before it submits. Helpers fill the form, reach the code step and
 * type digits; the tests then read the page, its provider, the router and the recorded request
 * bodies. The resend countdown moves only when a test ticks it by hand, so a minute passes without
 * waiting. Where nothing may be sent, a marker request goes out first and the hits are counted
 * after it.
 */
#include "support/sign_in_fixture.h"

#include "core/widgets/otp_code_input.h"
#include "features/auth/providers/register_provider.h"
#include "features/auth/screens/register_screen.h"

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;

namespace {

const QString kRegister = QStringLiteral("/auth/register");
const QString kVerify = QStringLiteral("/auth/verify-otp");
const QString kResend = QStringLiteral("/auth/resend-otp");

// The defaults pass the form's checks, so a test changes only the field it is about and fill({})
// gives a valid form. The spaces around the name and after the email are deliberate: the tests
// expect them to be sent untouched.
struct Form
{
    QString name = QStringLiteral(" Amina ");
    QString email = QStringLiteral("amina@shop.test ");
    QString password = QStringLiteral("secret1");
    QString confirm = QStringLiteral("secret1");
    QString business = QStringLiteral("Amina Traders");
    QString store = QStringLiteral("Main");
};

} // namespace

class RegisterScreenTest : public SignInTest
{
protected:
    RegisterScreen *openForm(QSize size = {1280, 720})
    {
        RegisterScreen *screen = open<RegisterScreen>(size);
        // The provider is read again from each newly opened screen, so tests that open several
        // screens look at the current one.
        _provider = screen->provider();
        return screen;
    }

    void fill(const Form &form)
    {
        const QList<std::pair<const char *, QString>> fields = {
            {"registerName", form.name},
            {"registerEmail", form.email},
            {"registerPassword", form.password},
            {"registerConfirmPassword", form.confirm},
            {"registerBusinessName", form.business},
            {"registerStoreName", form.store},
        };
        for (const auto &[name, text] : fields) {
            // One open form may be filled several times, as in the validation test, so the old
            // text goes before the new is typed.
            field(QString::fromLatin1(name))->clear();
            type(QString::fromLatin1(name), text);
        }
    }

    // Registers with a backend that asks for a code and waits for the code step.
    void reachCodeStep()
    {
        // The answer is set before the submit. Only a true verificationRequired leads to the code
        // step.
        backend.on("POST", kRegister, FakeResponse::json(R"({"verificationRequired":true})"));
        openForm();
        fill({});
        click(QStringLiteral("registerSubmit"));
        ASSERT_TRUE(QTest::qWaitFor([this] { return _provider->isCodeStep(); }, 5000));
    }

    // Types digit by digit from the first box on; the boxes move the focus along.
    void typeCode(const QString &digits)
    {
        codeBox(0)->setFocus();
        typeMore(digits);
    }

    // The focused widget is asked for again at each digit because the boxes pass the focus on. A
    // code can therefore be continued: after "12345" a further "6" lands in the sixth box. The
    // conversion to Latin-1 suits plain ASCII digits.
    static void typeMore(const QString &digits)
    {
        for (const QChar digit : digits)
            QTest::keyClick(QApplication::focusWidget(), digit.toLatin1());
    }

    // Counts from 0, so the sixth box is 5. The code step must be showing, since the result of
    // findChild is used unchecked.
    QLineEdit *codeBox(int i) const { return _window.findChild<OtpCodeInput *>()->box(i); }

    RegisterProvider *_provider = nullptr;
};

TEST_F(RegisterScreenTest, RegisterThenCodeThenLandingPage)
{
    reachCodeStep();
    const JsonObject sent = lastBody(kRegister);
    EXPECT_EQ(sent.value(QStringLiteral("name")).toString(), QStringLiteral(" Amina "));
    EXPECT_EQ(sent.value(QStringLiteral("email")).toString(), QStringLiteral("amina@shop.test "));
    // No country was picked, so this is the page's default.
    EXPECT_EQ(sent.value(QStringLiteral("country")).toString(), QStringLiteral("Bangladesh"));
    EXPECT_EQ(sent.value(QStringLiteral("organizationName")).toString(),
              QStringLiteral("Amina Traders"));
    EXPECT_EQ(_provider->secondsLeft(), RegisterProvider::kResendSeconds);

    backend.on("POST", kVerify, FakeResponse::json(sessionJson()));
    typeCode(QStringLiteral("12345"));
    // Once this later request has been answered, a verification sent by the fifth digit would have
    // been counted too.
    sendMarkerRequest(client);
    EXPECT_EQ(hits("POST", kVerify), 0); // five digits never send
    // No button is pressed: the sixth digit alone sends the code.
    typeMore(QStringLiteral("6"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/home"); }, 5000));
    EXPECT_EQ(hits("POST", kVerify), 1);
    EXPECT_EQ(lastBody(kVerify),
              JsonObject({{QStringLiteral("email"), QStringLiteral("amina@shop.test ")},
                          {QStringLiteral("code"), QStringLiteral("123456")}}));
    EXPECT_EQ(auth.token(), signInToken());
}

TEST_F(RegisterScreenTest, TheFormIsCheckedInOrderBeforeAnythingIsSent)
{
    struct Case
    {
        const char *name;
        Form form;
        const char *problem;
    };
    // The cases overlap on purpose to fix the order of the checks: required fields, then password
    // length, then equality. "abcde" against "zzzzz" breaks both password rules and must report
    // the length, while "secret1" against "secret2" is long enough and breaks only the last.
    Form blankStore;
    blankStore.store = QStringLiteral("   ");
    Form shortAndDifferent;
    shortAndDifferent.password = QStringLiteral("abcde");
    shortAndDifferent.confirm = QStringLiteral("zzzzz");
    Form different;
    different.confirm = QStringLiteral("secret2");
    // Adds a blank name to the two password problems; the required message must win over both.
    Form shortAndBlank = shortAndDifferent;
    shortAndBlank.name = QStringLiteral(" ");
    const QList<Case> cases = {
        {"blank store name", blankStore, "validation.required"},
        {"blank name before password rules", shortAndBlank, "validation.required"},
        {"short password that also differs", shortAndDifferent, "auth.passwordMin"},
        {"different confirmation", different, "auth.passwordsDoNotMatch"},
    };
    openForm();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fill(c.form);
        click(QStringLiteral("registerSubmit"));
        // The banner is read right after the click, without a wait, so these checks have to answer
        // within the click itself.
        EXPECT_EQ(banner(), tr(c.problem));
    }
    // A count of zero means something only after a later request has come through.
    sendMarkerRequest(client);
    EXPECT_EQ(hits("POST", kRegister), 0);
}

// The backend alone judges the address: a malformed one is sent and its refusal shown.
TEST_F(RegisterScreenTest, AnAddressTheBackendRefusesIsSentAndItsAnswerShown)
{
    backend.on("POST", kRegister, FakeResponse::error(422, "INVALID_EMAIL", "Not an address"));
    openForm();
    Form form;
    form.email = QStringLiteral("amina@shop");
    fill(form);
    click(QStringLiteral("registerSubmit"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return banner() == QStringLiteral("Not an address"); }, 5000));
    EXPECT_EQ(lastBody(kRegister).value(QStringLiteral("email")).toString(),
              QStringLiteral("amina@shop"));
}

TEST_F(RegisterScreenTest, WithoutATrueVerificationFlagTheOwnerGoesToSignIn)
{
    // A missing flag, a false one and the string "true" all count as no verification; only the
    // JSON boolean true asks for a code.
    for (const char *answer :
         {R"({})", R"({"verificationRequired":false})", R"({"verificationRequired":"true"})"}) {
        SCOPED_TRACE(answer);
        // The round before ended on /login. Without going back, the wait below would be met before
        // the new form had done anything.
        _router.go(QStringLiteral("/register"));
        backend.on("POST", kRegister, FakeResponse::json(answer));
        openForm();
        fill({});
        click(QStringLiteral("registerSubmit"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/login"); }, 5000));
        EXPECT_FALSE(_provider->isCodeStep());
    }
}

TEST_F(RegisterScreenTest, ResendWaitsForTheCountdownThenEmptiesTheBoxesAndStartsAgain)
{
    reachCodeStep();
    saveScreenshot(QStringLiteral("register_code_step.png"));
    backend.on("POST", kResend, FakeResponse::json("{}"));
    backend.on("POST", kVerify, FakeResponse::error(400, "INVALID_OTP", "Wrong code"));
    auto *resend = find<QPushButton>(QStringLiteral("registerResend"));
    EXPECT_TRUE(resend->text().contains(QStringLiteral("60")));
    EXPECT_FALSE(resend->isEnabled());
    // This call must leave no trace; the count of zero resend requests further down proves it.
    _provider->resend(); // during the countdown: nothing
    // 60 seconds less 59 ticks leaves 1, the last value at which the button is still locked.
    _tickers.tick(59);
    EXPECT_EQ(_provider->secondsLeft(), 1);
    EXPECT_TRUE(resend->text().contains(QStringLiteral("1")));
    _tickers.tick();
    EXPECT_EQ(_provider->secondsLeft(), 0);
    EXPECT_TRUE(resend->isEnabled());
    EXPECT_EQ(resend->text(), tr("auth.resendCode").toUpper());
    _tickers.tick(); // the tick after zero stops the countdown
    EXPECT_FALSE(_tickers.made.last()->isActive());
    EXPECT_EQ(hits("POST", kResend), 0);

    // The sixth digit sends the code, which the backend refuses. The digits stay in the boxes, so
    // the emptying checked later can only come from the resend.
    typeCode(QStringLiteral("999999"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner().isEmpty(); }, 5000));
    EXPECT_EQ(banner(), QStringLiteral("Wrong code"));
    EXPECT_EQ(_window.findChild<OtpCodeInput *>()->code(), QStringLiteral("999999"));

    click(QStringLiteral("registerResend"));
    // The countdown stood at 0, so reading 60 shows that it has started again.
    ASSERT_TRUE(QTest::qWaitFor([&] { return _provider->secondsLeft() == 60; }, 5000));
    EXPECT_EQ(hits("POST", kResend), 1);
    EXPECT_EQ(lastBody(kResend).value(QStringLiteral("email")).toString(),
              QStringLiteral("amina@shop.test "));
    EXPECT_EQ(_window.findChild<OtpCodeInput *>()->code(), QString());
    EXPECT_EQ(banner(), QString());
}

TEST_F(RegisterScreenTest, AFailedVerificationKeepsTheCodeUntilAnEditClearsTheMessage)
{
    reachCodeStep();
    backend.on("POST", kVerify, FakeResponse::error(400, "INVALID_OTP", "Wrong code"));
    typeCode(QStringLiteral("111111"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return banner() == QStringLiteral("Wrong code"); }, 5000));
    EXPECT_TRUE(_window.findChild<OtpCodeInput *>()->hasError());
    // Removing one digit from the last box is edit enough to clear both the banner and the boxes'
    // error state.
    QTest::keyClick(codeBox(5), Qt::Key_Backspace);
    EXPECT_EQ(banner(), QString());
    EXPECT_FALSE(_window.findChild<OtpCodeInput *>()->hasError());
}

TEST_F(RegisterScreenTest, BackToTheFormAndAgainGivesAFreshCountdown)
{
    reachCodeStep();
    // Leaves 50 seconds, so a countdown carried over to the second visit would not read 60.
    _tickers.tick(10);
    click(QStringLiteral("registerWrongEmail"));
    EXPECT_FALSE(_provider->isCodeStep());
    EXPECT_EQ(field(QStringLiteral("registerName"))->text(), QStringLiteral(" Amina "));
    // The form is submitted again without being refilled, since going back kept what was typed.
    click(QStringLiteral("registerSubmit"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return _provider->isCodeStep(); }, 5000));
    EXPECT_EQ(_provider->secondsLeft(), 60);
    EXPECT_EQ(hits("POST", kRegister), 2);
}

TEST_F(RegisterScreenTest, NarrowWindowsStackTheGroupsAndShowTheTerms)
{
    // 600 is the last stacked width and 601 the first with the groups side by side.
    for (const auto &[width, stacked] : {std::pair{600, true}, std::pair{601, false}}) {
        SCOPED_TRACE(width);
        openForm({width, 900});
        // isHidden() reads the widget's own hidden state, so the result does not hang on whether
        // its parents are on screen.
        EXPECT_EQ(!find(QStringLiteral("registerTerms"))->isHidden(), stacked);
        EXPECT_EQ(find(QStringLiteral("registerDivider"))->isHidden(), stacked);
        saveScreenshot(QStringLiteral("register_form_%1.png").arg(width));
    }
}

TEST_F(RegisterScreenTest, ThePickedCountryIsShownAndSent)
{
    backend.on("POST", kRegister, FakeResponse::json(R"({"verificationRequired":true})"));
    openForm({400, 800});
    click(QStringLiteral("registerCountry"));
    auto *row = _window.findChild<QPushButton *>(QStringLiteral("country_IN"));
    ASSERT_NE(row, nullptr);
    saveScreenshot(QStringLiteral("register_country_sheet.png"));
    QTest::mouseClick(row, Qt::LeftButton);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return _provider->country() == QStringLiteral("India"); }, 5000));
    EXPECT_TRUE(find<QPushButton>(QStringLiteral("registerCountry"))
                    ->text()
                    .endsWith(QStringLiteral("India")));
    // fill() leaves the country alone, so the picked one has to survive the typing in the other
    // fields.
    fill({});
    click(QStringLiteral("registerSubmit"));
    // Only the request matters here, so the test does not wait for the code step.
    ASSERT_TRUE(waitForRequest(kRegister));
    EXPECT_EQ(lastBody(kRegister).value(QStringLiteral("country")).toString(),
              QStringLiteral("India"));
}
