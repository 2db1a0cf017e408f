/*
 * Checks that a cue reaches the audio player only when sound is on and the cue is known, and that
 * trouble with the player never reaches the caller. Each test builds its own preferences file in a
 * temporary folder and hands AppAudio a bare pointer to a player that the test itself owns. A
 * recording player shows what was asked for, a throwing one shows what is logged, and the last
 * test opens the sound resources themselves.
 */
#include "core/platform/app_audio.h"

#include "core/platform/audio_player.h"
#include "core/platform/preferences.h"

#include "support/error_log_capture.h"
#include "support/qt_printers.h"
#include "support/recording_audio_player.h"

#include <QFile>
#include <QTemporaryDir>

#include <stdexcept>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(AppAudio, PlaysKnownCuesUnlessSoundIsSwitchedOff)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.json"));
    test::RecordingAudioPlayer player;
    // Built once, before the cases change the preference, so play() has to look the setting up on
    // each call; a value remembered from construction would fail the "switched off" case.
    const AppAudio audio(preferences, &player);

    const struct
    {
        const char *what;
        std::optional<bool> soundEnabled;
        const char *cue;
        bool sounds;
    } cases[] = {
        {"preference missing", std::nullopt, "success", true},
        {"switched on", true, "checkout", true},
        {"switched off", false, "error", false},
        {"unknown cue", true, "fanfare", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.soundEnabled)
            preferences.setBool("sound_enabled", *c.soundEnabled);
        else
            preferences.remove("sound_enabled");
        player.played.clear();
        audio.play(QString::fromLatin1(c.cue));
        audio.play(QString::fromLatin1(c.cue)); // the same cue starts over each time
        if (c.sounds) {
            // An assertion rather than an expectation, because front() on an empty list is
            // undefined.
            ASSERT_EQ(player.played.size(), 2);
            EXPECT_EQ(player.played.front().first, c.cue);
            EXPECT_FLOAT_EQ(player.played.front().second, 0.4f);
        } else {
            EXPECT_TRUE(player.played.isEmpty());
        }
    }
}

namespace {

// An audio plug-in whose device has gone away.
class BrokenAudioPlayer final : public AudioPlayer
{
public:
    void play(const QString &, float) override { throw std::runtime_error("no audio device"); }
};

} // namespace

TEST(AppAudio, AMissingPlayerStaysSilentAndAFailingOneIsOnlyLogged)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.json"));
    const test::ErrorLogCapture log;

    AppAudio(preferences, nullptr).play(QString(AppAudio::kSuccess));
    // Checked before the broken player runs, since both calls write to the same capture and the
    // single line counted below must come from the second.
    EXPECT_TRUE(log.lines().isEmpty()) << "no player is not a failure";

    BrokenAudioPlayer broken;
    AppAudio(preferences, &broken).play(QString(AppAudio::kSuccess));
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains(QStringLiteral("AppAudio.play"))) << lines[0].toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral("no audio device"))) << lines[0].toStdString();
}

TEST(AppAudio, EveryCueHasItsSound)
{
    for (const QLatin1StringView cue :
         {AppAudio::kSuccess, AppAudio::kError, AppAudio::kCheckout}) {
        QFile sound(QStringLiteral(":/sounds/") + cue + QStringLiteral(".mp3"));
        SCOPED_TRACE(sound.fileName().toStdString());
        ASSERT_TRUE(sound.open(QIODevice::ReadOnly));
        // An MPEG audio frame or an ID3 tag opens a playable file.
        const QByteArray head = sound.read(3);
        // A frame starts with eleven set bits: 0xFF, then a byte whose top three bits are set, so
        // 0xFB passes because 0xFB & 0xE0 is 0xE0. The casts matter where char is signed, as 0xFF
        // would otherwise compare as -1.
        EXPECT_TRUE(head.startsWith("ID3") || (head.size() >= 2 && uchar(head[0]) == 0xFF &&
                                               (uchar(head[1]) & 0xE0) == 0xE0));
    }
}
