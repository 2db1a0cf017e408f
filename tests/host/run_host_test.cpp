/*
 * Runs runHost inside the test process with a fake pair of entries. The fake create entry queues a
 * timer; once the event loop runs, the timer waits for the window, lets the test's whileRunning
 * look at it and then closes it, which ends the run. The entries are plain function pointers and
 * cannot carry context, so they share static state that the fixture resets before each test. A
 * QApplication must already exist when the tests start.
 */
#include "host/host_window.h"
#include "host/run_host.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace corvanta {
namespace {

// Gives null until the window is visible, so it can be polled. The cast relies on the object name
// being used for a HostWindow only.
HostWindow *runningHostWindow()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("hostWindow") && widget->isVisible())
            return static_cast<HostWindow *>(widget);
    return nullptr;
}

// Stands in for the application library's entry.
struct FakeEntry
{
    static inline std::vector<std::string> calls;
    static inline std::vector<std::string> received;
    static inline bool argvEndsWithNull = false;
    static inline bool makeRoot = true;
    // A QPointer turns null when its widget is destroyed, which lets a test see that the root is
    // gone without touching freed memory.
    static inline QPointer<QWidget> root;
    // Runs inside the event loop once the window is up; closes the window when it returns.
    static inline std::function<void(HostWindow &)> whileRunning;

    static AppEntry entry() { return {&registerPlugins, &create}; }

    static void registerPlugins() { calls.push_back("register"); }

    static QWidget *create(int argc, const char *const *argv)
    {
        // The call and its arguments are recorded before makeRoot is looked at, so a refused root
        // still leaves a trace.
        calls.push_back("create");
        received.assign(argv, argv + argc);
        argvEndsWithNull = argv[argc] == nullptr;
        if (!makeRoot)
            return nullptr;
        root = new QLabel(QStringLiteral("root"));
        // A zero timer fires only from a running event loop, so this function has returned the
        // root by the time the window is looked for.
        QTimer::singleShot(0, [] {
            // The window shows once the loop runs.
            HostWindow *window = nullptr;
            // The assignment inside the lambda is both the condition and the result: polling stops
            // at the first non-null window, or after five seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return (window = runningHostWindow()); }, 5000));
            if (whileRunning)
                whileRunning(*window);
            window->close();
        });
        return root;
    }
};

class RunHostTest : public ::testing::Test
{
protected:
    // The static state outlives each test. A leftover whileRunning could also hold references to
    // local variables of a test that has ended.
    void SetUp() override
    {
        FakeEntry::calls.clear();
        FakeEntry::received.clear();
        FakeEntry::argvEndsWithNull = false;
        FakeEntry::makeRoot = true;
        FakeEntry::whileRunning = nullptr;
    }
};

TEST_F(RunHostTest, ShowsTheRootInThePlacedWindowAndEndsWithZeroWhenItCloses)
{
    // Shows that the callback ran to its end. The ASSERT_TRUE inside leaves only the lambda, and
    // checked then stays false.
    bool checked = false;
    FakeEntry::whileRunning = [&](HostWindow &window) {
        // A focus widget exists only while a window of the application is active, so the focus
        // check below needs this wait.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Corvanta"));
        EXPECT_EQ(window.frameGeometry().topLeft(), QPoint(10, 10));
        EXPECT_EQ(window.size(), QSize(1280, 720));
        EXPECT_EQ(window.minimumSize(), QSize(640, 640));
        ASSERT_TRUE(FakeEntry::root);
        EXPECT_EQ(FakeEntry::root->parentWidget(), &window);
        EXPECT_EQ(FakeEntry::root->geometry(), window.rect());
        EXPECT_EQ(QApplication::focusWidget(), FakeEntry::root.data());
        checked = true;
    };

    EXPECT_EQ(runHost(FakeEntry::entry(), {}), 0);
    EXPECT_TRUE(checked);
    EXPECT_EQ(FakeEntry::calls, (std::vector<std::string>{"register", "create"}));
    EXPECT_FALSE(FakeEntry::root) << "the window owns the root view";
}

TEST_F(RunHostTest, EndsWhenItsWindowClosesThoughOtherWindowsStayOpen)
{
    QWidget other;
    // With a second window still visible, Qt's rule of quitting after the last window closes does
    // not apply; the host's own window has to end the loop.
    FakeEntry::whileRunning = [&](HostWindow &) { other.show(); };
    bool timedOut = false;
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Turns a hang into a failure after ten seconds. quit() ends the loop with 0 as well, so the
    // return value alone could not tell the two endings apart.
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::quit();
    });
    watchdog.start(10000);

    EXPECT_EQ(runHost(FakeEntry::entry(), {}), 0);
    EXPECT_FALSE(timedOut);
}

TEST_F(RunHostTest, PassesTheArgumentsUnchanged)
{
    // Covers no arguments, a space inside one, an option with its value, bytes outside ASCII and
    // an empty string in the middle. No program name is put in front: two arguments arrive with a
    // count of 2.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"first", "second arg"},
        {"--api-base", "http://127.0.0.1:8080/api"},
        {"\xE0\xA6\xA2\xE0\xA6\xBE\xE0\xA6\x95\xE0\xA6\xBE", "", "last"},
    };
    for (const std::vector<std::string> &arguments : cases) {
        SCOPED_TRACE(::testing::PrintToString(arguments));
        // Without the stale entry the empty case would pass even if create were not called.
        FakeEntry::received = {"stale"};
        EXPECT_EQ(runHost(FakeEntry::entry(), arguments), 0);
        EXPECT_EQ(FakeEntry::received, arguments);
        EXPECT_TRUE(FakeEntry::argvEndsWithNull);
    }
}

// An application that only answers its arguments ends the loop and takes its root before the
// window would show: the run ends as it says and no window is shown.
TEST_F(RunHostTest, ARootThatGoesBeforeTheLoopRunsIsNeverShown)
{
    int shownWindows = 0;
    struct ShowCounter : QObject
    {
        int &count;
        explicit ShowCounter(int &counter)
            : count(counter)
        {}
        // Installed on the application, the filter sees events of other objects too, so it counts
        // Show events of top-level widgets only. Returning false lets each event go on to its
        // receiver.
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->isWindow())
                ++count;
            return false;
        }
    } counter(shownWindows);
    qApp->installEventFilter(&counter);
    const AppEntry answering{&FakeEntry::registerPlugins, [](int, const char *const *) {
                                 auto *root = new QWidget;
                                 // Queued because exit() does nothing before the loop runs, and
                                 // because the host must first receive the root that is then
                                 // deleted.
                                 QMetaObject::invokeMethod(
                                     qApp,
                                     [root] {
                                         delete root;
                                         QCoreApplication::exit(0);
                                     },
                                     Qt::QueuedConnection);
                                 return root;
                             }};
    EXPECT_EQ(runHost(answering, {"--version"}), 0);
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(shownWindows, 0);
}

TEST_F(RunHostTest, EndsWithOneAndShowsNoWindowWhenTheRootCannotBeCreated)
{
    // Matters to the first case only; the other two have no create entry to call.
    FakeEntry::makeRoot = false;
    int shownWindows = 0;
    struct ShowCounter : QObject
    {
        int &count;
        explicit ShowCounter(int &counter)
            : count(counter)
        {}
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Show && watched->isWidgetType() &&
                static_cast<QWidget *>(watched)->isWindow())
                ++count;
            return false;
        }
    } counter(shownWindows);
    qApp->installEventFilter(&counter);

    const struct
    {
        const char *name;
        AppEntry entry;
    } cases[] = {
        {"entry returns no root", FakeEntry::entry()},
        {"no entries", {}},
        {"no root entry", {&FakeEntry::registerPlugins, nullptr}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(runHost(c.entry, {"x"}), 1);
        // The comparison is exact, so any further output on standard error fails the case too.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Failed to create view controller.\n");
    }
    qApp->removeEventFilter(&counter);
    EXPECT_EQ(shownWindows, 0);
}

} // namespace
} // namespace corvanta
