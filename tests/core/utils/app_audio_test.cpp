/*
 * Plays cues through a recording player and checks what reaches it, with the sound preference
 * missing, on or off and with a cue that is not known. A missing preference counts as on. The
 * preferences live in a temporary folder, so no test reads or changes real settings. The last test
 * leaves the player out and opens the sound resources themselves, so a cue without its file fails
 * here.
 */
#include "core/utils/app_audio.h"

#include "core/platform/preferences.h"

#include "support/qt_printers.h"
#include "support/recording_audio_player.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvanta;

TEST(AppAudio, PlaysKnownCuesUnlessSoundIsSwitchedOff)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.json"));
    test::RecordingAudioPlayer player;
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
        // The preferences and the player outlive a row, so each row sets or removes the key and
        // clears the recorded calls, whatever the row before it left.
        if (c.soundEnabled)
            preferences.setBool("sound_enabled", *c.soundEnabled);
        else
            preferences.remove("sound_enabled");
        player.played.clear();
        audio.play(QString::fromLatin1(c.cue));
        audio.play(QString::fromLatin1(c.cue)); // the same cue starts over each time
        if (c.sounds) {
            // Stops the test on a wrong count, because front() on an empty list below would be
            // undefined.
            ASSERT_EQ(player.played.size(), 2);
            EXPECT_EQ(player.played.front().first, c.cue);
            EXPECT_FLOAT_EQ(player.played.front().second, 0.4f);
        } else {
            EXPECT_TRUE(player.played.isEmpty());
        }
    }
}

TEST(AppAudio, WithoutAnAudioPluginStaysSilent)
{
    QTemporaryDir folder;
    Preferences preferences(folder.filePath("preferences.json"));
    // There is nothing to record here: the test passes if the call returns without using the null
    // player.
    AppAudio(preferences, nullptr).play(QStringLiteral("success"));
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
        // A frame starts with eleven set bits: 0xFF, then a byte such as 0xFB, where 0xFB & 0xE0
        // gives 0xE0. Without the cast to uchar a signed char of 0xFF would compare as -1.
        EXPECT_TRUE(head.startsWith("ID3") || (head.size() >= 2 && uchar(head[0]) == 0xFF &&
                                               (uchar(head[1]) & 0xE0) == 0xE0));
    }
}
