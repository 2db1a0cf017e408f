/*
 * Plays short sounds from the program's resources by name. A call checks that the sound exists and
 * that a media player can be made, then fetches or creates the player for that name and restarts
 * it. Unknown names and missing codecs end in silence, not in an error for the caller.
 */
#include "core/platform/qt_audio_player.h"
#include "core/platform/media_elements.h"

#include <QAudioOutput>
#include <QFile>
#include <QMediaPlayer>
#include <QUrl>

namespace corvanta {

QtAudioPlayer::QtAudioPlayer(QObject *parent)
    : QObject(parent)
{}

QtAudioPlayer::~QtAudioPlayer() = default;

void QtAudioPlayer::play(const QString &name, float volume)
{
    const QString resource = QStringLiteral(":/sounds/") + name + QStringLiteral(".mp3");
    if (!QFile::exists(resource) || !playable())
        return;
    // Playback errors arrive as signals that nothing listens to: a failed sound stays silent.
    Player &sound = playerFor(name, QUrl(QStringLiteral("qrc") + resource));
    // Stopping goes back to the beginning, so a sound that is still playing starts over.
    sound.player->stop();
    sound.output->setVolume(volume);
    sound.player->play();
}

bool QtAudioPlayer::playable()
{
    // Asked before playerFor() constructs a QMediaPlayer; the warning below appears once per
    // object, however many sounds are skipped.
    if (mediaPlayerCanBeCreated())
        return true;
    if (!_silenceExplained) {
        _silenceExplained = true;
        qWarning("Sounds are off: GStreamer's base plug-ins are missing (on Debian, install "
                 "gstreamer1.0-plugins-base and gstreamer1.0-plugins-good).");
    }
    return false;
}

QtAudioPlayer::Player &QtAudioPlayer::playerFor(const QString &name, const QUrl &source)
{
    auto found = _players.find(name);
    if (found != _players.end())
        return *found;
    Player sound;
    sound.player = new QMediaPlayer(this);
    // The output is a child of its player and the player a child of this object, so the hash holds
    // plain pointers and deletes nothing.
    sound.output = new QAudioOutput(sound.player);
    sound.player->setAudioOutput(sound.output);
    sound.player->setSource(source);
    return *_players.insert(name, sound);
}

} // namespace corvanta
