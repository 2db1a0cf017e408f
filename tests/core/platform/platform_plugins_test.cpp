/*
 * Exercises the platform plug-ins against the real Qt classes, and the registry that hands them
 * out by interface. The registry is filled first by the program's own registration and then by
 * hand with fakes. Connectivity is tested mainly through plain functions over Qt's values, so no
 * network is needed. The lifecycle test emits the application's state signal itself, and the file
 * selector test drives the dialog that the selector opens. These tests need a running
 * QApplication, and the dialog test depends on finding that window by its object name.
 */
#include "core/platform/audio_player.h"
#include "core/platform/media_elements.h"
#include "core/platform/platform_plugins.h"
#include "core/platform/qt_app_lifecycle.h"
#include "core/platform/qt_audio_player.h"
#include "core/platform/qt_connectivity_monitor.h"
#include "core/platform/qt_file_selector.h"
#include "core/platform/system_printing.h"

#include "support/qt_printers.h"
#include "support/recording_url_launcher.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <QCoroTask>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// Qt's GStreamer player crashes when it is made on a machine without GStreamer's base plug-ins; a
// cue then plays nothing instead, and where they are installed it plays.
TEST(QtAudioPlayer, PlaysACueOrStaysSilentButNeverTakesTheProgramDown)
{
    // Both calls include "queue", so the second shows that a single missing element is enough for
    // a no.
    EXPECT_TRUE(gstreamerHasElements({"queue", "fakesink"}));
    EXPECT_FALSE(gstreamerHasElements({"queue", "corvanta-no-such-element"}));
    QtAudioPlayer player;
    // There is nothing to expect here: the test passes if the process survives. Volume 0 keeps it
    // quiet, the repeat covers a cue played before, and "checkout" a second sound.
    player.play(QStringLiteral("success"), 0.0f);
    player.play(QStringLiteral("success"), 0.0f);
    player.play(QStringLiteral("checkout"), 0.0f);
}

TEST(PluginRegistry, HoldsTheFivePluginsInTheHostsOrderAndFindsThemByInterface)
{
    PluginRegistry registry;
    registerPlatformPlugins(registry);
    EXPECT_EQ(registry.names(),
              QStringList({"audio_playback", "network_connectivity", "file_selection",
                           "system_printing", "url_launching"}));
    EXPECT_NE(registry.find<AudioPlayer>(), nullptr);
    EXPECT_NE(registry.find<ConnectivityMonitor>(), nullptr);
    EXPECT_NE(registry.find<FileSelector>(), nullptr);
    EXPECT_NE(registry.find<SystemPrinting>(), nullptr);
    EXPECT_NE(registry.find<UrlLauncher>(), nullptr);
    // Names are unique: adding one that is taken throws instead of replacing the plug-in already
    // there.
    EXPECT_THROW(registry.add("url_launching", std::make_unique<test::RecordingUrlLauncher>()),
                 std::invalid_argument);

    // A test registers its fakes the same way; a name holding another interface finds nothing.
    PluginRegistry fakes;
    fakes.add(QString(UrlLauncher::kPluginName), std::make_unique<test::RecordingUrlLauncher>());
    // Registered under the audio name but not an AudioPlayer, so find() must check the type of
    // what it holds as well as the name.
    fakes.add(QString(AudioPlayer::kPluginName), std::make_unique<test::RecordingUrlLauncher>());
    EXPECT_NE(fakes.find<UrlLauncher>(), nullptr);
    EXPECT_EQ(fakes.find<AudioPlayer>(), nullptr);
    EXPECT_EQ(fakes.find<ConnectivityMonitor>(), nullptr);
}

TEST(Connectivity, ReadingsFollowReachabilityAndMedium)
{
    using Reach = QNetworkInformation::Reachability;
    using Medium = QNetworkInformation::TransportMedium;
    // Disconnected wins over the medium, so a WiFi adapter without a connection reads as none.
    // Site and Local count as connected although they fall short of Online, and an unknown state
    // reads as other, not as none.
    const struct
    {
        Reach reachability;
        Medium medium;
        ConnectivityReading reading;
    } cases[] = {
        {Reach::Disconnected, Medium::WiFi, {ConnectivityKind::none}},
        {Reach::Online, Medium::WiFi, {ConnectivityKind::wifi}},
        {Reach::Site, Medium::Ethernet, {ConnectivityKind::ethernet}},
        {Reach::Local, Medium::Cellular, {ConnectivityKind::mobile}},
        {Reach::Online, Medium::Bluetooth, {ConnectivityKind::bluetooth}},
        {Reach::Unknown, Medium::Unknown, {ConnectivityKind::other}},
    };
    for (const auto &c : cases) {
        // Tens give the reachability and units the medium, so a failing case can be told from its
        // number.
        SCOPED_TRACE(int(c.reachability) * 10 + int(c.medium));
        EXPECT_EQ(connectivityReading(c.reachability, c.medium), c.reading);
    }

    EXPECT_FALSE(hasConnection({}));
    EXPECT_FALSE(hasConnection({ConnectivityKind::none}));
    // One real kind is enough, even beside none; an empty reading counts as no connection.
    EXPECT_TRUE(hasConnection({ConnectivityKind::none, ConnectivityKind::ethernet}));

    // Where the system has no network information to give, requests are still tried.
    QtConnectivityMonitor monitor;
    if (QNetworkInformation::instance() == nullptr) {
        EXPECT_EQ(monitor.checkConnectivity(), ConnectivityReading{ConnectivityKind::other});
    }
}

TEST(AppLifecycle, TellsEachMoveBetweenForegroundAndBackgroundOnce)
{
    QtAppLifecycle lifecycle;
    QStringList told;
    QObject::connect(&lifecycle, &AppLifecycle::resumed, [&] { told.append("resumed"); });
    QObject::connect(&lifecycle, &AppLifecycle::paused, [&] { told.append("paused"); });
    // Brings the lifecycle to a known foreground state. Whatever that first move reported depends
    // on how the application started, so it is cleared before counting.
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    told.clear();

    // A window that only loses the focus and gets it back stays in the foreground.
    for (const Qt::ApplicationState state : {Qt::ApplicationInactive, Qt::ApplicationActive,
                                             Qt::ApplicationInactive, Qt::ApplicationActive})
        Q_EMIT qGuiApp->applicationStateChanged(state);
    EXPECT_TRUE(told.isEmpty()) << told.join(u',').toStdString();

    // Hidden gives "paused", the Inactive and Active after it give one "resumed" between them, the
    // repeated Active adds nothing, and Suspended gives the second "paused".
    for (const Qt::ApplicationState state :
         {Qt::ApplicationInactive, Qt::ApplicationHidden, Qt::ApplicationInactive,
          Qt::ApplicationActive, Qt::ApplicationActive, Qt::ApplicationSuspended})
        Q_EMIT qGuiApp->applicationStateChanged(state);
    EXPECT_EQ(told, QStringList({"paused", "resumed", "paused"}));
}

// Finds the selector's dialog among the top-level windows, or null if none is showing. Hidden ones
// are skipped because a dialog already answered may still exist when the next one opens.
QFileDialog *openDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == "fileSelectorDialog" && widget->isVisible())
            return qobject_cast<QFileDialog *>(widget);
    }
    return nullptr;
}

TEST(FileSelector, AnswersTheChosenFilesOrNothingWhenCancelled)
{
    QTemporaryDir folder;
    const QString photo = folder.filePath("photo.png");
    // The file must exist on disk, or the dialog's check on accept would refuse the choice and
    // stay open.
    QFile(photo).open(QIODevice::WriteOnly);
    QtFileSelector selector;

    // The task runs as far as its first wait before the call returns, so the dialog is already
    // open on the next line. Waiting for the task has to come after the dialog is answered, since
    // nobody else would answer it.
    QCoro::Task<QStringList> choosing = selector.openFiles("Attach", {"Images (*.png)"});
    QFileDialog *dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->setDirectory(folder.path());
    dialog->selectFile(photo);
    // QFileDialog makes accept() protected; calling it through QDialog, where it is public, still
    // reaches the override.
    static_cast<QDialog *>(dialog)->accept(); // the file dialog's own check of the choice runs
    EXPECT_EQ(QCoro::waitFor(std::move(choosing)), QStringList({photo}));

    QCoro::Task<QStringList> cancelling = selector.openFiles("Attach", {});
    dialog = openDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->reject();
    EXPECT_EQ(QCoro::waitFor(std::move(cancelling)), QStringList());
}

} // namespace
