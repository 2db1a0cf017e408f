/*
 * Two notice strips are checked against the sources that they follow: OfflineBar against a fake
 * connectivity monitor, and MaintenanceBar against reports made to a MaintenanceProvider. Tapping
 * the maintenance strip opens a separate notice in the same window, whose text is fixed at the
 * tap. The last test keeps both strips alive through language changes and compares their labels
 * with the translator.
 */
#include "core/layout/notice_bars.h"

#include "core/i18n/translator.h"
#include "core/providers/maintenance_provider.h"

#include "support/backend_fixture.h"
#include "support/checked_picture.h"
#include "support/fake_connectivity_monitor.h"
#include "support/test_output.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvanta;
using namespace corvanta::test;
using namespace std::chrono_literals;

using Kind = ConnectivityKind;

TEST(OfflineBar, ShowsOnlyWhileEveryInterfaceHasNoNetwork)
{
    const Translator translator;
    FakeConnectivityMonitor monitor({Kind::none});
    QWidget window;
    auto *bar = new OfflineBar(&monitor, translator, &window);
    window.show();
    EXPECT_TRUE(bar->isVisible()) << "offline at the first reading";
    saveCheckedPicture(*bar, QStringLiteral("offline-bar.png"));

    // The bar starts visible, and the readings hide it, show it and hide it again, so both
    // directions are covered. One usable interface next to a none is enough to be online, and an
    // empty reading counts as online too.
    const struct
    {
        const char *name;
        ConnectivityReading reading;
        bool offline;
    } readings[] = {
        {"none and wifi", {Kind::none, Kind::wifi}, false},
        {"none", {Kind::none}, true},
        {"empty", {}, false},
        {"mobile", {Kind::mobile}, false},
    };
    for (const auto &r : readings) {
        SCOPED_TRACE(r.name);
        monitor.setReading(r.reading);
        EXPECT_EQ(bar->isVisible(), r.offline);
    }

    QWidget other;
    auto *without = new OfflineBar(nullptr, translator, &other);
    other.show();
    EXPECT_FALSE(without->isVisible()) << "no monitor: online";
}

namespace {

class MaintenanceBarTest : public ::testing::Test, public BackendFixture
{
protected:
    MaintenanceBarTest()
    {
        window.resize(800, 600);
        bar = new MaintenanceBar(maintenance, translator, &window);
        window.show();
    }

    // The notice is looked up from the window, not from the bar. Without a notice the result is an
    // empty string, so a tap that opens nothing fails the text comparison instead of crashing.
    QString tapAndRead()
    {
        QTest::mouseClick(bar, Qt::LeftButton);
        auto *notice = window.findChild<QWidget *>(QStringLiteral("maintenanceNotice"));
        if (!notice)
            return {};
        return notice->findChild<QLabel *>(QStringLiteral("maintenanceMessage"))->text();
    }

    MaintenanceProvider maintenance{client, 1h};
    Translator translator;
    // Declared after the provider and the translator, so the window and the bar it owns are
    // destroyed while both still exist.
    QWidget window;
    MaintenanceBar *bar = nullptr;
};

} // namespace

TEST_F(MaintenanceBarTest, FollowsTheProviderAndShowsTheMessageOfTheTap)
{
    EXPECT_FALSE(bar->isVisible());
    // A report with an empty message still shows the bar, and the notice falls back to the
    // translated standard text.
    maintenance.report(QString(), false);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(tapAndRead(), translator.tr(QStringLiteral("maintenance.message")));
    saveCheckedPicture(window, QStringLiteral("maintenance-notice.png"));
}

TEST_F(MaintenanceBarTest, TheNoticeKeepsTheTextOfTheTapUntilClosed)
{
    maintenance.report(QStringLiteral("Back at 5"), true);
    EXPECT_EQ(tapAndRead(), QStringLiteral("Back at 5"));
    // Holding on to the widget makes sure that the later checks look at the notice opened by the
    // first tap.
    auto *notice = window.findChild<QWidget *>(QStringLiteral("maintenanceNotice"));
    maintenance.report(QStringLiteral("Back at 6"), true);
    EXPECT_EQ(notice->findChild<QLabel *>(QStringLiteral("maintenanceMessage"))->text(),
              QStringLiteral("Back at 5"));
    QTest::mouseClick(notice->findChild<QPushButton *>(QStringLiteral("maintenanceClose")),
                      Qt::LeftButton);
    // Reads the notice right after the click, so closing has to hide it or defer its deletion; an
    // immediate delete would leave this pointer dangling.
    EXPECT_FALSE(notice->isVisible());
}

// The shell keeps both strips while the language changes: their texts follow it.
TEST_F(MaintenanceBarTest, BothStripsSpeakTheLanguageChosenLast)
{
    FakeConnectivityMonitor monitor({Kind::none});
    auto *offline = new OfflineBar(&monitor, translator, &window);
    // No layout places the strips, so without the move both would lie at the top and cover each
    // other in the picture.
    offline->move(0, 60);
    maintenance.report(QString(), false);
    // Both strips give their label the same object name, so the search has to start from the strip
    // and not from the window.
    const auto textOf = [](const QWidget *strip) {
        return strip->findChild<QLabel *>(QStringLiteral("noticeText"))->text();
    };
    const QString englishOffline = textOf(offline);
    for (const char *language : {"ar", "en"}) {
        SCOPED_TRACE(language);
        translator.setLanguage(QString::fromLatin1(language));
        EXPECT_EQ(textOf(offline), translator.tr(QStringLiteral("sync.offlineBar")));
        EXPECT_EQ(textOf(bar), translator.tr(QStringLiteral("maintenance.bar")));
    }
    EXPECT_EQ(textOf(offline), englishOffline);
    translator.setLanguage(QStringLiteral("ar"));
    // The loop compares labels with the translator itself and would pass even if both languages
    // had the same text; this shows that the Arabic one differs.
    EXPECT_NE(textOf(offline), englishOffline);
    saveCheckedPicture(window, QStringLiteral("notice-bars-ar.png"));
}
