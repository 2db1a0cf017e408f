/*
 * Puts a sign-in page in a real window over a fake backend and lets a test act on it as a user
 * would. The constructor waits for the session to load and goes to the onboarding location; open
 * then builds the page from the shared context and shows it. Tests type and click by object name,
 * wait for the POST that follows, and read back its body, the banner, the location or the toasts.
 */
#pragma once

#include "core/i18n/locale_scopes.h"
#include "core/i18n/translator.h"
#include "core/router/app_routes.h"
#include "core/router/router.h"
#include "core/widgets/app_toast.h"
#include "core/widgets/toast_stack.h"
#include "features/auth/screens/sign_in_context.h"

#include "support/app_theme_setup.h"
#include "support/checked_picture.h"
#include "support/manual_ticker.h"
#include "support/recording_url_launcher.h"
#include "support/session_fixture.h"
#include "support/test_output.h"

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace corvanta::test {

inline const Instant kSignInNow = Instant(std::chrono::seconds(1'767'225'600)); // 2026-01-01

// A token as the backend issues it, valid for an hour after kSignInNow.
inline QString signInToken()
{
    // The exp claim is kSignInNow plus an hour, written out: 1767225600 + 3600 = 1767229200.
    // Change both together.
    const QByteArray claims = R"({"role":"OWNER","exp":1767229200})";
    return QStringLiteral("eyJhbGciOiJIUzI1NiJ9.") +
           QString::fromLatin1(
               claims.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals)) +
           QStringLiteral(".c2ln");
}

// The backend's answer that begins a session for a user with the given role.
inline QByteArray sessionJson(const QString &role = QStringLiteral("OWNER"))
{
    // One arg call fills the markers in a single pass, so %2 gives the role twice and nothing
    // inside the token is read as a marker.
    return QStringLiteral(
               R"({"token":"%1","user":{"id":"u1","name":"Amina","email":"amina@shop.test",
        "role":"%2","roles":["%2"],"organizationId":"org-1"},
        "stores":[{"id":"s1","name":"Main"}]})")
        .arg(signInToken(), role)
        .toUtf8();
}

// The program's sign-in parts over a fake backend: preferences, HTTP client, a signed-out
// session, translator and router, with a shown window that holds the page under test.
class SignInTest : public ::testing::Test, public BackendEnvironment, public ProgramRun
{
protected:
    // BackendEnvironment is listed before ProgramRun because ProgramRun uses its secrets and clock
    // while being built.
    SignInTest()
        : BackendEnvironment({.now = kSignInNow})
        , ProgramRun(*this, {std::chrono::seconds(5), std::chrono::seconds(5)})
        , _translator(preferences, QStringLiteral("en"))
        , _router(appRoutes(), [](const RouteLocation &) { return std::nullopt; })
        , _context{.api = client,
                   .auth = auth,
                   .translator = _translator,
                   .router = _router,
                   .clock = clock,
                   .urls = &_urls,
                   .site = SiteLinks::below(QUrl(QStringLiteral("https://site.test"))),
                   .tickers = _tickers.factory()}
    {
        installAppTheme();
        EXPECT_TRUE(QTest::qWaitFor([this] { return auth.isInitialized(); }, 5000));
        _translator.attachTo(&_window);
        _scopes = std::make_unique<LocaleScopes>(_translator, &_window);
        _layout->setContentsMargins(0, 0, 0, 0);
        _router.go(QStringLiteral("/onboarding"));
    }

    ~SignInTest() override
    {
        // The page was built on _context, so it goes while the context, scopes and window still
        // exist. Deleting it also takes it out of the window, which would otherwise delete it as a
        // child.
        delete _page;
        // The direction belongs to the application, so a right-to-left test would otherwise pass
        // it on to the next one.
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Shows the page in the window at the given size.
    template <typename Screen>
    Screen *open(QSize size = {1280, 720})
    {
        // Pointers from an earlier open are dead after this.
        delete _page;
        auto *screen = new Screen(_context);
        _page = screen;
        _layout->addWidget(screen);
        _window.resize(size);
        _window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_window));
        QCoreApplication::processEvents();
        return screen;
    }

    template <typename Widget = QWidget>
    Widget *find(const QString &objectName) const
    {
        // Hidden widgets match too. A missing one records a failure without stopping the test, and
        // the caller gets nullptr.
        auto *widget = _window.findChild<Widget *>(objectName);
        EXPECT_NE(widget, nullptr) << objectName.toStdString();
        return widget;
    }

    QLineEdit *field(const QString &objectName) const { return find<QLineEdit>(objectName); }

    void type(const QString &objectName, const QString &text)
    {
        QLineEdit *edit = field(objectName);
        edit->setFocus();
        // Keys go in at the cursor; text already in the field is not cleared first.
        QTest::keyClicks(edit, text);
    }

    void click(const QString &objectName)
    {
        QTest::mouseClick(find<QPushButton>(objectName), Qt::LeftButton);
    }

    // The text of the first visible error banner, or "" when none shows.
    QString banner() const
    {
        for (QWidget *banner : _window.findChildren<QWidget *>(QStringLiteral("authErrorBanner")))
            if (banner->isVisibleTo(&_window))
                return banner->findChild<QLabel *>(QStringLiteral("authErrorMessage"))->text();
        return {};
    }

    QString tr(const char *key) const { return _translator.tr(QString::fromLatin1(key)); }
    QString location() const { return _router.currentLocation().toString(); }

    JsonObject lastBody(const QString &path) const
    {
        const QList<fake::RecordedRequest> sent = backend.requestsTo("POST", path);
        // No request and an empty JSON object in the body give the same result.
        return sent.isEmpty() ? JsonObject() : parseJson(sent.last().body).toMap();
    }
    bool waitForRequest(const QString &path, int count = 1)
    {
        // The count is the total that hits must reach, not how many more to wait for.
        return QTest::qWaitFor([&] { return hits("POST", path) >= count; }, 5000);
    }

    static bool toastShown(const QString &message)
    {
        if (!AppToast::stack())
            return false;
        const QList<QLabel *> labels =
            AppToast::stack()->findChildren<QLabel *>(QStringLiteral("toastMessage"));
        // Matches the whole text, without waiting or checking that the label is visible.
        return std::any_of(labels.begin(), labels.end(),
                           [&](const QLabel *label) { return label->text() == message; });
    }

    void saveScreenshot(const QString &name, QWidget *widget = nullptr)
    {
        QCoreApplication::processEvents();
        saveCheckedPicture(widget ? *widget : _window, name);
    }

    // Declaration order matters: _context refers to the members above it, and _layout needs
    // _window.
    Translator _translator;
    Router _router;
    RecordingUrlLauncher _urls;
    ManualTickers _tickers;
    SignInContext _context;
    QWidget _window;
    QVBoxLayout *_layout = new QVBoxLayout(&_window);
    std::unique_ptr<LocaleScopes> _scopes;
    QWidget *_page = nullptr;
};

} // namespace corvanta::test
