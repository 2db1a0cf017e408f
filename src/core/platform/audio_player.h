#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QString>

namespace corvanta {

// Plays the short sounds of the application ("sounds/<name>.mp3" among its resources).
class AudioPlayer : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"audio_playback"};

    // Starts the sound over when it is still playing. A sound that cannot be played is skipped
    // silently: a sound never disturbs the operation that asked for it.
    virtual void play(const QString &name, float volume) = 0;
};

} // namespace corvanta
