#pragma once

#include "core/platform/plugin_registry.h"

namespace corvanta {

// Registers the toolkit's implementation of each platform plug-in, in the host's order: audio
// playback, network connectivity, file selection, system printing, URL launching.
void registerPlatformPlugins(PluginRegistry &registry);

} // namespace corvanta
