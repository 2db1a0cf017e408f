/*
 * Signs in through the login page against a fake backend and checks what the user sees and what
 * was sent. Tests set the backend's answer first, then open the page, fill it in and submit by
 * button or Enter, and wait for the banner or the router to change. A sign-in that succeeds leaves
 * a token and an active store in auth, while a failed one leaves no token and stays on the page.
 * The last two tests look at layout, in several languages and window sizes, and save pictures.
 */
#include "support/sign_in_fixture.h"

#include "core/network/error_message.h"
#include "core/router/route_access.h"
#include "core/widgets/language_picker.h"
#include "features/auth/providers/login_provider.h"
#include "features/auth/screens/login_screen.h"
#include "features/auth/widgets/auth_layout.h"

#include "support/message_log.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

using namespace corvanta;
using namespace corvanta::test;
using fake::FakeResponse;
using fake::Fault;

namespace {

const QString kLogin = QStringLiteral("/auth/login");

} // namespace

class LoginScreenTest : public SignInTest
{
protected:
    // Returns right after the click without waiting for an answer, so a caller can look at the
    // state while the request is under way and has to do its own waiting.
    void signInWith(const QString &email, const QString &password)
    {
        type(QStringLiteral("loginEmail"), email);
        type(QStringLiteral("loginPassword"), password);
        click(QStringLiteral("loginSubmit"));
    }
};

TEST_F(LoginScreenTest, EnterSignsInWithTheTrimmedAddressAndOpensTheLandingPageOfTheRole)
{
    for (const QString &role : {QStringLiteral("OWNER"), QStringLiteral("CASHIER")}) {
        SCOPED_TRACE(role.toStdString());
        // Drops the requests of the role before, so that lastBody() can only report this pass.
        backend.clearRequests();
        backend.on("POST", kLogin, FakeResponse::json(sessionJson(role)));
        open<LoginScreen>();
        type(QStringLiteral("loginEmail"), QStringLiteral("  amina@shop.test "));
        type(QStringLiteral("loginPassword"), QStringLiteral("x"));
        // Enter in the password field submits the form as the button does; the other tests cover
        // the button.
        QTest::keyClick(field(QStringLiteral("loginPassword")), Qt::Key_Return);

        // The expected page comes from the same function for both roles, so the test follows a
        // change to the landing pages without an edit.
        const QString landing = landingPathForRole({role});
        ASSERT_TRUE(QTest::qWaitFor([&] { return location() == landing; }, 5000));
        EXPECT_EQ(lastBody(kLogin),
                  JsonObject({{QStringLiteral("email"), QStringLiteral("amina@shop.test")},
                              {QStringLiteral("password"), QStringLiteral("x")}}));
        EXPECT_EQ(auth.token(), signInToken());
        EXPECT_EQ(auth.activeStoreId(), QStringLiteral("s1"));
    }
}

TEST_F(LoginScreenTest, FailuresShowInTheBannerAndKeepTheFields)
{
    struct Case
    {
        const char *name;
        Fault fault;
        // A function and not a string, so the text is looked up when the banner is compared and
        // not when the table is built.
        std::function<QString()> expected;
    };
    // A refusal shows the backend's own words, while a lost connection and an unreadable answer
    // show translated texts. The last case answers with success but holds a token and nothing
    // else: that must count as a failure, and the token must not be kept.
    const QList<Case> cases = {
        {"wrong password",
         Fault::answer(
             FakeResponse::error(401, "INVALID_CREDENTIALS", "Invalid email or password")),
         [] { return QStringLiteral("Invalid email or password"); }},
        {"server down", Fault::dropped(), [this] { return tr("errors.noInternet"); }},
        {"maintenance", Fault::answer(FakeResponse::error(503, "MAINTENANCE_MODE", "Back soon")),
         [this] { return resolveMaintenanceMessage(_translator, false, QString()); }},
        {"malformed answer", Fault::answer(FakeResponse::json(R"({"token":"t"})")),
         [this] { return tr("errors.serverUnreachable"); }},
    };
    // Created before the loop and read after it, so one check covers the messages of all four
    // failures.
    const MessageLog log;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the fault of the case before, so that it cannot answer this one.
        backend.clearFaults();
        backend.fault("POST", kLogin, c.fault);
        // A new page starts with an empty banner, which is what makes waiting for a non-empty one
        // meaningful.
        open<LoginScreen>();
        signInWith(QStringLiteral("amina@shop.test"), QStringLiteral("secret"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !banner().isEmpty(); }, 5000));
        EXPECT_EQ(banner(), c.expected());
        EXPECT_TRUE(find<QPushButton>(QStringLiteral("loginSubmit"))->isEnabled());
        EXPECT_EQ(field(QStringLiteral("loginPassword"))->text(), QStringLiteral("secret"));
        EXPECT_FALSE(auth.token().has_value());
        // The router has not moved from where it stood before the sign-in.
        EXPECT_EQ(location(), QStringLiteral("/onboarding"));
    }
    EXPECT_FALSE(log.mentions(QStringLiteral("secret")));
}

TEST_F(LoginScreenTest, AddressesAreCheckedBeforeAnythingIsSent)
{
    struct Case
    {
        const char *email;
        const char *problem; // nothing when accepted
    };
    const QList<Case> cases = {
        {"", "validation.required"},
        {"amina@shop", "auth.invalidEmail"},
        {"ami na@shop.test", "auth.invalidEmail"},
        {"a@b.c", nullptr},
        {" a@b.c ", nullptr},
    };
    // Accepted addresses are answered with a refusal, so no case signs in and changes the state
    // for the next. Only the arrival of the request matters here.
    backend.on("POST", kLogin, FakeResponse::error(401, "X", "no"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.email);
        open<LoginScreen>();
        const int before = hits("POST", kLogin);
        signInWith(QString::fromLatin1(c.email), QStringLiteral("p"));
        QLabel *problem = find<QLabel>(QStringLiteral("loginEmailProblem"));
        if (c.problem) {
            EXPECT_EQ(problem->text(), tr(c.problem));
            EXPECT_FALSE(problem->isHidden());
            // That nothing was sent cannot be waited for directly. The marker request gives a
            // sign-in request sent before it time to arrive, and only then is the count compared.
            sendMarkerRequest(client);
            EXPECT_EQ(hits("POST", kLogin), before);
        } else {
            EXPECT_TRUE(problem->isHidden());
            EXPECT_TRUE(waitForRequest(kLogin, before + 1));
        }
    }
}

TEST_F(LoginScreenTest, AQuickSecondTapSendsNothingMore)
{
    backend.on("POST", kLogin, FakeResponse::error(401, "X", "no"));
    // The delay keeps the first request open while the second click and Enter are tried; an
    // instant answer could enable the button again in between.
    backend.fault("POST", kLogin, Fault::delayed(std::chrono::milliseconds(300)));
    open<LoginScreen>();
    signInWith(QStringLiteral("a@b.co"), QStringLiteral("p"));
    EXPECT_FALSE(find<QPushButton>(QStringLiteral("loginSubmit"))->isEnabled());
    click(QStringLiteral("loginSubmit"));
    // Enter reaches the form without the button, so disabling the button alone would not stop a
    // second request.
    QTest::keyClick(field(QStringLiteral("loginPassword")), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !banner().isEmpty(); }, 5000));
    EXPECT_EQ(hits("POST", kLogin), 1);
}

TEST_F(LoginScreenTest, TheSessionMessageShowsOnceAndASubmitClearsIt)
{
    // The logout hands over a message key, which the next login page shows translated in its
    // banner.
    await(auth.logout(QStringLiteral("auth.sessionExpired")));
    open<LoginScreen>();
    EXPECT_EQ(banner(), tr("auth.sessionExpired"));

    backend.on("POST", kLogin, FakeResponse::json(sessionJson()));
    // With the request left hanging, the empty banner below is seen before an answer exists, so it
    // is the submit that clears it and not the success.
    backend.fault("POST", kLogin, Fault::hanging());
    signInWith(QStringLiteral("a@b.co"), QStringLiteral("p"));
    EXPECT_EQ(banner(), QString());
    ASSERT_TRUE(QTest::qWaitFor([&] { return backend.hungRequests() == 1; }, 5000));
    // Lets the held request go on to the session answer set above, which signs in and opens /home.
    backend.releaseHung();
    ASSERT_TRUE(QTest::qWaitFor([&] { return location() == QStringLiteral("/home"); }, 5000));

    // This logout carries no message. An empty banner on the new page shows that the earlier one
    // was not kept.
    await(auth.logout());
    open<LoginScreen>();
    EXPECT_EQ(banner(), QString());
}

TEST_F(LoginScreenTest, ThePasswordIsHiddenUntilTheEyeShowsIt)
{
    open<LoginScreen>();
    QLineEdit *password = field(QStringLiteral("loginPassword"));
    EXPECT_EQ(password->echoMode(), QLineEdit::Password);
    // The eye is an action inside the field and not a widget, so it is searched for as a QAction.
    // Its tooltip names what the next press does and changes together with the echo mode.
    auto *eye = _window.findChild<QAction *>(QStringLiteral("passwordEye"));
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->toolTip(), tr("common.showPassword"));
    eye->trigger();
    EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->toolTip(), tr("common.hidePassword"));
}

TEST_F(LoginScreenTest, LinksLeadToTheResetAndRegistrationPages)
{
    open<LoginScreen>();
    click(QStringLiteral("loginForgotPassword"));
    EXPECT_EQ(location(), QStringLiteral("/forgot-password"));
    // The reset page is laid over the login page and does not replace it, so going back leads to
    // the login page.
    EXPECT_EQ(_router.stack().size(), 2);
    // Resets the router alone. The login widgets are still in the window, so the next link can be
    // clicked without opening the page again.
    _router.go(QStringLiteral("/login"));
    click(QStringLiteral("loginRegister"));
    EXPECT_EQ(location(), QStringLiteral("/register"));
    click(QStringLiteral("termsLink"));
    // Comparing with a list of one also proves that the two links before opened no external
    // address.
    EXPECT_EQ(_urls.opened, QList{QUrl(QStringLiteral("https://site.test/terms-of-service"))});
}

TEST_F(LoginScreenTest, FitsALaptopScreenWithAnErrorInEveryScriptAndScreenshots)
{
    for (const QString &language :
         {QStringLiteral("en"), QStringLiteral("bn"), QStringLiteral("ar")}) {
        _translator.setLanguage(language);
        for (const QSize size : {QSize(1280, 720), QSize(900, 700), QSize(400, 800)}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(size.width()));
            open<LoginScreen>(size);
            // The error is set on the provider directly, which gives the page its extra height
            // without a request.
            _page->findChild<LoginProvider *>()->setError(tr("auth.sessionExpired"));
            QCoreApplication::processEvents();
            // Narrower windows may scroll. From this width on, a scroll range of 0 means that the
            // whole form fits the height.
            if (size.width() >= AuthLayout::kNarrowBelow) {
                const QScrollArea *scroll = find<QScrollArea>(QStringLiteral("authScroll"));
                EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0)
                    << "the form, its error and the footer fit without scrolling";
            }
            saveScreenshot(QStringLiteral("login_%1_%2x%3.png")
                               .arg(language)
                               .arg(size.width())
                               .arg(size.height()));
        }
    }
    // Arabic lays the page out right to left.
    EXPECT_EQ(field(QStringLiteral("loginEmail"))->layoutDirection(), Qt::RightToLeft);
}

TEST_F(LoginScreenTest, LanguageMenuOpensInsideThePageInBothDirections)
{
    for (const QString &language : {QStringLiteral("en"), QStringLiteral("ar")}) {
        _translator.setLanguage(language);
        for (const QSize size : {QSize(1280, 720), QSize(900, 700), QSize(400, 800)}) {
            SCOPED_TRACE(language.toStdString() + " " + std::to_string(size.width()));
            open<LoginScreen>(size);
            auto *picker = find<LanguagePicker>(QStringLiteral("languagePicker"));
            QTest::mouseClick(picker, Qt::LeftButton);
            ASSERT_TRUE(picker->isMenuOpen());
            // The menu and the page are both put in global coordinates, so they can be compared
            // even if the menu is a window of its own.
            const QRect page(_window.mapToGlobal(QPoint(0, 0)), _window.size());
            const QRect menu(picker->menu()->mapToGlobal(QPoint(0, 0)), picker->menu()->size());
            EXPECT_TRUE(page.contains(menu));
            QCoreApplication::processEvents();
            QPixmap shot = _window.grab();
            {
                QPainter painter(&shot);
                // Grabbing the window does not take in a menu that is a separate window, so the
                // menu is grabbed too and drawn at its offset from the page's corner. The inner
                // block ends the painter before the picture is saved.
                painter.drawPixmap(menu.topLeft() - page.topLeft(), picker->menu()->grab());
            }
            EXPECT_TRUE(shot.save(outputPath(QStringLiteral("login-language-menu_%1_%2x%3.png")
                                                 .arg(language)
                                                 .arg(size.width())
                                                 .arg(size.height()))));
            // Closed before the next pass opens another page, so that no menu stays open over it.
            picker->menu()->close();
        }
    }
}
