#pragma once

#include <QLatin1StringView>
#include <QString>

namespace corvanta {

class AudioPlayer;
class Preferences;

// Short sound cues for outcomes at the till. A sound never disturbs the operation that asked for
// it: every failure on the way is swallowed.
class AppAudio
{
public:
    static constexpr QLatin1StringView kSuccess{"success"};
    static constexpr QLatin1StringView kError{"error"};
    static constexpr QLatin1StringView kCheckout{"checkout"};
    // Off only when present and false.
    static constexpr QLatin1StringView kSoundEnabledPreference{"sound_enabled"};
    static constexpr float kVolume = 0.4f;

    // `player` is the audio plug-in, or nullptr where the host registered none.
    AppAudio(const Preferences &preferences, AudioPlayer *player);

    // Plays the cue ("sounds/<cue>.mp3") from its start, even when it is still sounding; an
    // unknown cue does nothing.
    void play(const QString &cue) const noexcept;

private:
    const Preferences &_preferences;
    AudioPlayer *_player;
};

// The cue for a product added to the cart: this build gives no haptic feedback.
namespace AppHaptics {
inline void addedToCart() {}
} // namespace AppHaptics

} // namespace corvanta
