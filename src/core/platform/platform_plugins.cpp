/*
 * Fills the registry with the Qt implementation of each facility, keyed by the interface's own
 * kPluginName so that find<Interface>() reaches it. add() throws on a taken name, so this can run
 * only once for a given registry.
 */
#include "core/platform/platform_plugins.h"

#include "core/platform/qt_audio_player.h"
#include "core/platform/qt_connectivity_monitor.h"
#include "core/platform/qt_file_selector.h"
#include "core/platform/qt_system_printing.h"
#include "core/platform/qt_url_launcher.h"

namespace corvanta {

void registerPlatformPlugins(PluginRegistry &registry)
{
    registry.add(QString(AudioPlayer::kPluginName), std::make_unique<QtAudioPlayer>());
    registry.add(QString(ConnectivityMonitor::kPluginName),
                 std::make_unique<QtConnectivityMonitor>());
    registry.add(QString(FileSelector::kPluginName), std::make_unique<QtFileSelector>());
    registry.add(QString(SystemPrinting::kPluginName), std::make_unique<QtSystemPrinting>());
    registry.add(QString(UrlLauncher::kPluginName), std::make_unique<QtUrlLauncher>());
}

} // namespace corvanta
