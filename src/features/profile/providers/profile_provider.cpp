/*
 * Keeps the sound choice in memory and mirrors it to the device preferences, with one signal
 * telling listeners of a load or a change.
 */
#include "features/profile/providers/profile_provider.h"

#include "core/platform/app_audio.h"
#include "core/platform/preferences.h"

namespace corvanta {

ProfileProvider::ProfileProvider(Preferences *preferences, QObject *parent)
    : QObject(parent)
    , _preferences(preferences)
{}

void ProfileProvider::load()
{
    if (!_preferences)
        return;
    _soundEnabled =
        _preferences->getBool(QString(AppAudio::kSoundEnabledPreference)).value_or(true);
    Q_EMIT changed();
}

void ProfileProvider::setSoundEnabled(bool enabled)
{
    _soundEnabled = enabled;
    Q_EMIT changed();
    // With no preferences the choice still holds in memory.
    if (_preferences)
        _preferences->setBool(QString(AppAudio::kSoundEnabledPreference), enabled);
}

} // namespace corvanta
