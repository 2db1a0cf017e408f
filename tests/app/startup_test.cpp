/*
 * Starts the application through bootstrap() against a scripted backend and checks what the user
 * would meet: the first page, queued sales going out, the end of a refused session, the PIN
 * prompt, the update gate and the error view. Whatever a start reads (saved session, preferences
 * file, credential store, update status, queued rows) has to be put in place before the root
 * widget is built. The root then lives in the fixture, and the tests wait by running the event
 * loop until the state they expect appears. One test works on a bare AppContext without the
 * fixture.
 */
#include "support/checked_picture.h"
#include "support/startup_fixture.h"

#include "core/db/app_database.h"
#include "core/layout/windows_update_banner.h"
#include "core/network/api_client.h"
#include "core/network/api_exception.h"
#include "core/providers/app_state_provider.h"
#include "core/router/router_view.h"
#include "core/sync/sale_submitter.h"
#include "core/sync/sync_engine.h"
#include "core/widgets/error_fallback.h"

#include "support/await.h"
#include "support/outbox_backend.h"
#include "support/sync_harness.h"
#include "support/test_output.h"

#include <QCoroTimer>
#include <QFile>
#include <QStackedWidget>

namespace corvanta::test {
namespace {

// Takes the PIN by value, so the coroutine frame owns it. Nothing here suspends and a QCoro task
// starts eagerly, so the task is already finished when the caller receives it; the AppContext test
// below relies on that.
QCoro::Task<std::optional<QString>> answerPin(QString pin)
{
    co_return pin;
}

// Writes one sale row as an earlier run would have left it. The sync id goes both into the payload
// and into the row's own column, so the two agree.
void queueSaleOf(AppDatabase &database, const ManualClock &clock, const QString &syncId,
                 const QString &owner)
{
    JsonObject payload = SyncHarness::salePayload("p1", 1);
    payload.insert(QStringLiteral("offlineSyncId"), syncId);
    await(database.enqueue(clock.now(), QStringLiteral("/sync"), QStringLiteral("sale"), syncId,
                           payload, 10, QStringLiteral("s1"), owner));
}

// A credential store that takes its time to answer, as the system's does.
class SlowSecretStore final : public SecretStore
{
public:
    explicit SlowSecretStore(std::optional<QString> value)
        : _value(std::move(value))
    {}

    QCoro::Task<std::optional<QString>> read() override
    {
        // The delay runs on a timer, so read() can finish only while the event loop turns. Until
        // then cached() gives nullopt even though a value is stored.
        const std::chrono::milliseconds readTime(300);
        co_await QCoro::sleepFor(readTime);
        _cached = _value;
        std::optional<QString> value = _value;
        co_return value;
    }
    QCoro::Task<> write(QString value) override
    {
        // Writing and removing set both members at once, so cached() is right after either of them
        // without a read first.
        _value = _cached = std::move(value);
        co_return;
    }
    QCoro::Task<> remove() override
    {
        _value = _cached = std::nullopt;
        co_return;
    }
    std::optional<QString> cached() const override { return _cached; }

private:
    std::optional<QString> _value;
    std::optional<QString> _cached;
};

TEST_F(StartupTest, ShowsTheSplashUntilTheSessionIsKnownThenTheFirstPageOfThatSession)
{
    const struct
    {
        const char *name;
        bool savedSession;
        QByteArray preferencesFile;
        QString firstPage;
    } cases[] = {
        {"no saved session", false, {}, QStringLiteral("/onboarding")},
        {"an owner's saved session", true, {}, QStringLiteral("/home")},
        // The token outlives the preferences in the credential store; it must not sign anybody in.
        {"preferences that do not parse", true, "{\"auth_user\": ", QStringLiteral("/onboarding")},
    };
    int index = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts over from its own saved state; otherwise the session or preferences of
        // the case before would decide the first page.
        beginAgain(c.savedSession);
        // An empty array means that the case keeps the preferences as beginAgain() left them. The
        // file object closes at the end of this block, which puts the bytes on disk before the
        // application reads them.
        if (!c.preferencesFile.isEmpty()) {
            QFile file(preferencesPath());
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(c.preferencesFile);
        }

        // A start that fails gives a different root widget, so the type is checked before anything
        // is asked of the application.
        ASSERT_NE(qobject_cast<CorvantaApp *>(bootstrapRoot()), nullptr);
        root->resize(1280, 720);
        // Has to come before the wait below: that wait runs the event loop, in which the session
        // finishes loading and the splash gives way.
        EXPECT_EQ(location(), QStringLiteral("/splash"));
        saveCheckedPicture(*root, QStringLiteral("startup-%1-splash.png").arg(index));
        EXPECT_TRUE(QTest::qWaitFor([this] { return context().auth->isInitialized(); }, 5000));
        EXPECT_EQ(location(), c.firstPage);
        saveCheckedPicture(*root, QStringLiteral("startup-%1-first-page.png").arg(index));
        ++index;
        EXPECT_EQ(app().findChild<RouterView *>()->currentPage() != nullptr, true);
    }
}

TEST_F(StartupTest, TheSessionFindsItsHooksBoundWhenItFirstLoads)
{
    // The loader signs out of an expired session, which is an identity change.
    saveOwnerSession();
    // The expiry lies 60 seconds before the round figure, so the token is already out of date when
    // the session is loaded.
    secrets = MemorySecretStore(tokenWith({{QStringLiteral("exp"), qint64(1'735'689'600 - 60)}}));
    CorvantaApp &started = start();
    // A count of 1 shows that the sign-out during the first load reached the application state.
    // Had the hook been bound after the load, the change would have gone by uncounted.
    EXPECT_EQ(started.context().appState->identityGeneration(), 1);
    EXPECT_EQ(location(), QStringLiteral("/onboarding"));
}

TEST_F(StartupTest, SalesLeftFromTheLastRunGoOutWithTheSavedSessionOnceItIsRead)
{
    OutboxBackend outbox(backend);
    saveOwnerSession();
    {
        // The inner scope closes this database before bootstrap() opens the same path, so the row
        // is found as one left behind by an earlier run.
        AppDatabase database(databasePath(), clock);
        queueSaleOf(database, clock, QStringLiteral("sync-1"), QStringLiteral("u-1"));
    }
    StartupEnvironment slow = environment();
    // Replaces the credential store of the environment with one that answers after 300 ms, holding
    // the same token. Sending has to wait for that answer, or the request would go out without its
    // authorization.
    slow.secrets = std::make_unique<SlowSecretStore>(secrets.cached());
    root.reset(bootstrap(std::move(slow)));

    ASSERT_TRUE(QTest::qWaitFor([&] { return outbox.received().size() == 1; }, 20000));
    const auto sent = backend.requestsTo("POST", QStringLiteral("/sync"));
    ASSERT_EQ(sent.size(), 1);
    // The header carries the stored token, which proves that the sale was sent after the slow read
    // and not before it.
    EXPECT_EQ(sent[0].header("authorization"), "Bearer " + secrets.cached()->toUtf8());
    EXPECT_TRUE(context().auth->isAuthenticated());
}

TEST_F(StartupTest, RefusalsOfTheBackendEndTheSessionWithTheirMessage)
{
    const struct
    {
        const char *name;
        bool signedIn;
        fake::FakeResponse answer;
        std::optional<QString> message;
    } cases[] = {
        {"expired session", true, fake::FakeResponse::error(401, QStringLiteral("X"), {}),
         QStringLiteral("auth.sessionExpired")},
        {"deactivated organisation", true,
         fake::FakeResponse::error(403, QStringLiteral("ORGANIZATION_DEACTIVATED"),
                                   QStringLiteral("Closed by the owner")),
         QStringLiteral("Closed by the owner")},
        // A wrong password has no session to end; its message belongs to the sign-in page.
        {"refusal while signed out", false, fake::FakeResponse::error(401, QStringLiteral("X"), {}),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        beginAgain(c.signedIn);
        backend.on("GET", QStringLiteral("/reports"), c.answer);
        AppContext &app = start().context();
        // Taken after the start, so that only changes caused by the refusal are counted below.
        const int identityChanges = app.appState->identityGeneration();

        const ApiRequestOptions noOptions;
        EXPECT_THROW(await(app.api->get(QStringLiteral("/reports"), noOptions)), ApiException);
        // The exception reaches the caller by its own path, so the sign-out and the move to the
        // onboarding page are given time to follow it.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return !app.auth->isAuthenticated() && location() == QStringLiteral("/onboarding");
            },
            5000));
        EXPECT_EQ(app.auth->consumeSessionMessageKey(), c.message);
        // A refused session counts as exactly one identity change, while a refusal with nobody
        // signed in leaves the generation as it was.
        EXPECT_EQ(app.appState->identityGeneration(), identityChanges + (c.signedIn ? 1 : 0));
        EXPECT_EQ(location(), QStringLiteral("/onboarding"));
    }
}

TEST_F(StartupTest, AskingForTheSecurityPinGoesThroughThePromptOfTheFeatureOverTheRoot)
{
    saveOwnerSession();
    // Only a request carrying the PIN 2468 succeeds. Any other, including one with no PIN header,
    // is answered with 403 and SECURITY_PIN_REQUIRED, the code that leads to the prompt.
    backend.on(
        "POST", QStringLiteral("/settings/danger"), [](const fake::RecordedRequest &request) {
            if (request.header("x-security-pin") == QByteArray("2468"))
                return fake::FakeResponse::json("{}");
            return fake::FakeResponse::error(403, QStringLiteral("SECURITY_PIN_REQUIRED"), {});
        });
    AppContext &app = start().context();
    const ApiRequestOptions noOptions;
    // The sign-in feature offers its PIN dialog.
    EXPECT_TRUE(app.showSecurityPinModal);

    // No prompt: the request fails at once, sent a single time.
    app.showSecurityPinModal = nullptr;
    EXPECT_THROW(await(app.api->post(QStringLiteral("/settings/danger"), noOptions)), ApiException);
    EXPECT_EQ(backend.requestsTo("POST", QStringLiteral("/settings/danger")).size(), 1);

    QWidget *promptParent = nullptr;
    app.showSecurityPinModal = [&promptParent](QWidget *parent, SecurityPinReason) {
        promptParent = parent;
        return answerPin(QStringLiteral("2468"));
    };
    // The first attempt has no PIN and is refused, the prompt answers 2468, and the repeated
    // request passes. If the repeat were missing or lacked the header, await() would throw here.
    await(app.api->post(QStringLiteral("/settings/danger"), noOptions));
    EXPECT_EQ(promptParent, &this->app());
}

TEST(AppContext, AnswersNoPinAtOnceWithoutARootWindowOrAPrompt)
{
    int prompts = 0;
    const SecurityPinModal modal = [&prompts](QWidget *, SecurityPinReason) {
        ++prompts;
        return answerPin(QStringLiteral("1111"));
    };
    auto window = std::make_unique<QWidget>();
    const struct
    {
        const char *name;
        bool withWindow;
        bool withPrompt;
        std::optional<QString> pin;
    } cases[] = {
        {"window and prompt", true, true, QStringLiteral("1111")},
        {"no prompt", true, false, std::nullopt},
        {"no window", false, true, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        prompts = 0;
        AppContext context;
        // The context only points to the window, which the test owns; the last part of the test
        // depends on this.
        context.rootWindow = c.withWindow ? window.get() : nullptr;
        if (c.withPrompt)
            context.showSecurityPinModal = modal;
        QCoro::Task<std::optional<QString>> answer =
            context.promptSecurityPin(SecurityPinReason::required);
        // Settled without a turn of the event loop.
        EXPECT_TRUE(answer.isReady());
        EXPECT_EQ(await(std::move(answer)), c.pin);
        // The prompt is counted as well as the answer, because a nullopt alone would not show
        // whether somebody had been asked.
        EXPECT_EQ(prompts, c.pin ? 1 : 0);
    }
    // A window that is gone counts as none.
    AppContext context;
    context.rootWindow = window.get();
    context.showSecurityPinModal = modal;
    window.reset();
    EXPECT_EQ(await(context.promptSecurityPin(SecurityPinReason::invalid)), std::nullopt);
}

TEST_F(StartupTest, AnUpdateRequiredReplacesEveryPage)
{
    // Set before start(), since the gate is expected to show the update screen without any wait.
    updateStatus = UpdateStatus::updateRequired;
    saveOwnerSession();
    CorvantaApp &started = start();
    auto *gate = started.findChild<QStackedWidget *>(QStringLiteral("updateGate"));
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->currentWidget()->objectName(), QStringLiteral("updateRequiredScreen"));
    // Navigation goes on beneath it.
    started.router().go(u"/products");
    EXPECT_EQ(gate->currentWidget()->objectName(), QStringLiteral("updateRequiredScreen"));

    // The update offer stays above every page, 16 px from the bottom-right corner.
    auto *banner = started.findChild<WindowsUpdateBanner *>();
    ASSERT_NE(banner, nullptr);
    QWidget *topmost = nullptr;
    // Qt keeps sibling widgets in stacking order within children(), so the last widget met by the
    // loop is the one on top.
    for (QObject *child : started.children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            topmost = widget;
    EXPECT_EQ(topmost, banner);
    // Shown before the resize, because a hidden widget gets its resize event only when it is
    // shown, and the banner's place would not have followed yet.
    started.show();
    started.resize(900, 700);
    // QRect::right() is left + width - 1, hence the extra 1: a right edge of 883 gives 883 + 1 +
    // 16 = 900. The bottom edge works the same way.
    EXPECT_EQ(banner->geometry().right() + 1 + 16, 900);
    EXPECT_EQ(banner->geometry().bottom() + 1 + 16, 700);
}

TEST_F(StartupTest, AFailedStartShowsTheErrorViewAlone)
{
    // Without this, an address set in the environment of the test run could stand in for the
    // arguments that the first case clears.
    qunsetenv("CORVANTA_API_BASE");
    const struct
    {
        const char *name;
        std::function<void(StartupEnvironment &)> spoil;
    } cases[] = {
        {"no backend address", [](StartupEnvironment &e) { e.arguments.clear(); }},
        {"a backend address that is not https",
         [](StartupEnvironment &e) {
             e.arguments = {QStringLiteral("--api-base"),
                            QStringLiteral("http://shop.example/api")};
         }},
        {"no network monitor", [](StartupEnvironment &e) { e.plugins = nullptr; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        StartupEnvironment spoilt = environment();
        c.spoil(spoilt);
        // bootstrap() runs before reset() deletes the previous root, so the root of the case
        // before is still alive during the new start.
        root.reset(bootstrap(std::move(spoilt)));
        EXPECT_NE(qobject_cast<ErrorFallback *>(root.get()), nullptr);
    }
}

} // namespace
} // namespace corvanta::test
