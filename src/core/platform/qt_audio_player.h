#pragma once

#include "core/platform/audio_player.h"

#include <QHash>
#include <QObject>

class QAudioOutput;
class QMediaPlayer;

namespace corvanta {

// One media player per sound, made on its first use and kept, so that different sounds may play
// at once while the same sound starts over.
class QtAudioPlayer final : public QObject, public AudioPlayer
{
    Q_OBJECT

public:
    explicit QtAudioPlayer(QObject *parent = nullptr);
    ~QtAudioPlayer() override;

    void play(const QString &name, float volume) override;

private:
    struct Player
    {
        QMediaPlayer *player = nullptr;
        QAudioOutput *output = nullptr;
    };
    Player &playerFor(const QString &name, const QUrl &source);
    bool playable();

    QHash<QString, Player> _players;
    bool _silenceExplained = false;
};

} // namespace corvanta
