#pragma once

#include <QtCore/qglobal.h>

class QWidget;

namespace corvanta {
class PluginRegistry;
} // namespace corvanta

// The entries the host program resolves in the application library, called in this order once
// the application object exists.

// Registers the platform plug-ins (audio playback, network connectivity, file selection, system
// printing, URL launching, in that order) in the program's registry. They live until the
// application object is destroyed.
extern "C" Q_DECL_EXPORT void corvanta_register_platform_plugins();

// Receives the process arguments without the program name, as UTF-8 (argv[argc] is null), and
// returns the root view (owned by the caller), or nullptr when the application cannot start.
extern "C" Q_DECL_EXPORT QWidget *corvanta_create_root(int argc, const char *const *argv);

namespace corvanta {
inline constexpr const char *kRegisterPlatformPluginsSymbol = "corvanta_register_platform_plugins";
using RegisterPlatformPluginsFunction = void (*)();
inline constexpr const char *kCreateRootSymbol = "corvanta_create_root";
using CreateRootFunction = QWidget *(*)(int argc, const char *const *argv);

// The registry the host filled, for the application's start-up to hand on. Empty before the host
// registered the plug-ins.
PluginRegistry &platformPlugins();
} // namespace corvanta
