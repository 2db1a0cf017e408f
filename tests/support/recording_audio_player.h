#pragma once

#include "core/platform/audio_player.h"

#include <QList>

#include <utility>

namespace corvanta::test {

// Records each sound it was asked to play, with its volume.
class RecordingAudioPlayer final : public AudioPlayer
{
public:
    void play(const QString &name, float volume) override { played.append({name, volume}); }

    QList<std::pair<QString, float>> played;
};

} // namespace corvanta::test
