/*
 * Drives the update banner through its phases, from hidden and offered to downloading, installing
 * and failed, and checks the busy state of the screen that demands an update. The banner gets its
 * service as two callbacks: the check returns whatever next holds, and the install waits on a
 * FakeDownload until the test emits finished. The test thus decides when progress arrives and how
 * a download ends.
 */
#include "core/layout/windows_update_banner.h"

#include "core/i18n/translator.h"
#include "core/screens/update_required_screen.h"

#include "fake_download.h"
#include "support/await.h"
#include "support/checked_picture.h"
#include "support/qt_printers.h"
#include "support/test_output.h"

#include <QCoroSignal>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace std::chrono_literals;

namespace {

using test::FakeDownload;

WindowsUpdate offered()
{
    WindowsUpdate update;
    update.version = QStringLiteral("2.4.0");
    return update;
}

// Reads the offer through the pointer at each check, so a test can change next between two checks
// without building a new banner.
QCoro::Task<std::optional<WindowsUpdate>> offer(std::optional<WindowsUpdate> *next, int *checks)
{
    ++*checks;
    co_return *next;
}

// Hands the progress callback to the fake, where the test can call it, then suspends until
// finished is emitted. A false result becomes an exception, which is how the install callback
// reports a failure. An emission before the co_await is reached would be missed.
QCoro::Task<> runFakeDownload(FakeDownload *fake, std::function<void(double)> progress)
{
    fake->progress = std::move(progress);
    const bool ok = co_await qCoro(fake, &FakeDownload::finished);
    if (!ok)
        throw std::runtime_error("the installer did not verify");
}

// The callbacks capture this and reach into the fields. The banner is declared last and so
// destroyed first, while the translator, the counters and the fake still exist.
class WindowsUpdateBannerTest : public ::testing::Test
{
protected:
    // An hour for both delays keeps the timers from firing during a test, so checks run only when
    // the test asks for them.
    WindowsUpdateBannerTest() { make(1h, 1h); }

    // The banner with its two check timers.
    void make(std::chrono::milliseconds first, std::chrono::milliseconds repeat)
    {
        banner = std::make_unique<WindowsUpdateBanner>(
            WindowsUpdateBanner::Service{
                [this] { return offer(&next, &checks); },
                [this](WindowsUpdate, std::function<void(double)> progress) {
                    ++installs;
                    return runFakeDownload(&fake, std::move(progress));
                }},
            translator, nullptr, first, repeat);
    }

    QString status() const
    {
        return banner->findChild<QLabel *>(QStringLiteral("updateStatus"))->text();
    }

    Translator translator;
    std::optional<WindowsUpdate> next;
    int checks = 0;
    int installs = 0;
    FakeDownload fake;
    std::unique_ptr<WindowsUpdateBanner> banner;
};

} // namespace

TEST_F(WindowsUpdateBannerTest, ChecksAfterTheFirstDelayAndThenRepeatedly)
{
    // Three checks need the first delay and at least two repeats, so reaching 3 proves that the
    // second timer keeps running.
    make(20ms, 60ms);
    EXPECT_TRUE(QTest::qWaitFor([this] { return checks >= 3; }, 2000));
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::hidden) << "nothing newer";
    // No check is started by hand here: the next repeat has to pick up the new offer.
    next = offered();
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return banner->phase() == WindowsUpdateBanner::Phase::offered; }, 2000));
    banner->dismiss();
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::hidden);
    EXPECT_TRUE(QTest::qWaitFor(
        [this] { return banner->phase() == WindowsUpdateBanner::Phase::offered; }, 2000))
        << "a later check offers it again";
}

TEST_F(WindowsUpdateBannerTest, DownloadProgressInstallingAndRetry)
{
    next = offered();
    test::await(banner->check());
    // A child reports itself visible only once its window is shown, which the look at the failure
    // label further down depends on.
    banner->show();
    test::saveCheckedPicture(*banner, QStringLiteral("windows-update-offered.png"));

    banner->install();
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::downloading);
    // 0.996 already reads as 100 in the text, yet the phase stays downloading: it follows the
    // progress reaching 1.0, not the rounded number.
    fake.progress(0.996);
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::downloading);
    EXPECT_TRUE(status().contains(u"100")) << status().toStdString();
    // The count stays at 1, so during a download the service is not even asked.
    test::await(banner->check());
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::downloading)
        << "a check during a download changes nothing";
    fake.progress(1.0);
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::installing);

    Q_EMIT fake.finished(false);
    // Lets a queued resumption of the waiting coroutine run before the phase is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::failed);
    EXPECT_TRUE(banner->findChild<QLabel *>(QStringLiteral("updateFailed"))->isVisible());

    QTest::mouseClick(banner->findChild<QPushButton *>(QStringLiteral("updateInstall")),
                      Qt::LeftButton);
    EXPECT_EQ(installs, 2);
    EXPECT_EQ(banner->phase(), WindowsUpdateBanner::Phase::downloading);
    EXPECT_EQ(banner->progress(), 0.0) << "a retry starts from nothing";
    // Ends the second download too, so its coroutine does not stay suspended on the fake when the
    // fixture goes away.
    Q_EMIT fake.finished(false);
    QCoreApplication::processEvents();
}

// The card stays above every page while the language changes: its texts follow it.
TEST_F(WindowsUpdateBannerTest, TheCardSpeaksTheLanguageChosenLast)
{
    next = offered();
    test::await(banner->check());
    banner->install();
    Q_EMIT fake.finished(false);
    QCoreApplication::processEvents();
    ASSERT_EQ(banner->phase(), WindowsUpdateBanner::Phase::failed);
    // Looks for a button first and falls back to a label, so one table can hold both kinds of
    // widget.
    const auto textOf = [this](const char *name) {
        const QString objectName = QString::fromLatin1(name);
        if (const auto *button = banner->findChild<QPushButton *>(objectName))
            return button->text();
        return banner->findChild<QLabel *>(objectName)->text();
    };
    const QString english = textOf("updateTitle");
    translator.setLanguage(QStringLiteral("ar"));
    // Without this check, a title that ignored the language could go unnoticed if both languages
    // gave the same text.
    EXPECT_NE(textOf("updateTitle"), english);
    const std::pair<const char *, const char *> texts[] = {
        {"updateTitle", "update.windows.title"},
        {"updateFailed", "update.windows.failed"},
        {"updateLater", "update.windows.later"},
        {"updateInstall", "update.windows.retry"},
    };
    for (const auto &[name, key] : texts)
        EXPECT_EQ(textOf(name), translator.tr(QString::fromLatin1(key))) << name;
}

TEST(UpdateRequiredScreen, UpdateNowIsBusyWhileTheActionRuns)
{
    // The gate holds the action open between the click and finished, which is the only time the
    // busy state can be seen. Its progress callback is null because this test never reports
    // progress.
    FakeDownload gate;
    int exits = 0;
    UpdateRequiredScreen screen(
        [&gate]() -> QCoro::Task<> { return runFakeDownload(&gate, nullptr); },
        [&exits] { ++exits; });
    auto *updateNow = screen.findChild<QPushButton *>(QStringLiteral("updateNow"));
    QTest::mouseClick(updateNow, Qt::LeftButton);
    EXPECT_TRUE(screen.isBusy());
    EXPECT_FALSE(updateNow->isEnabled());
    Q_EMIT gate.finished(true);
    QCoreApplication::processEvents();
    EXPECT_FALSE(screen.isBusy());
    QTest::mouseClick(screen.findChild<QPushButton *>(QStringLiteral("exitApp")), Qt::LeftButton);
    EXPECT_EQ(exits, 1);
}
