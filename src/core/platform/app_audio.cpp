/*
 * Plays one of three known cues at a fixed volume unless the sound preference is present and
 * false.
 */
#include "core/platform/app_audio.h"

#include "core/observability/error_reporter.h"
#include "core/platform/audio_player.h"
#include "core/platform/preferences.h"

namespace corvanta {

AppAudio::AppAudio(const Preferences &preferences, AudioPlayer *player)
    : _preferences(preferences)
    , _player(player)
{}

void AppAudio::play(const QString &cue) const noexcept
{
    // The method is noexcept, so an exception leaving it would end the program; it is reported
    // instead, whether the preference or the player threw.
    try {
        const std::optional<bool> enabled = _preferences.getBool(QString(kSoundEnabledPreference));
        if (enabled && !*enabled)
            return;
        if (!_player || (cue != kSuccess && cue != kError && cue != kCheckout))
            return;
        _player->play(cue, kVolume);
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("AppAudio.play"));
    }
}

} // namespace corvanta
