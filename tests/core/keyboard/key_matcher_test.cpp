/*
 * Pins how a key event gets its name, how it is matched against a shortcut text and how such a
 * text is split into key caps for display. In these texts "+" joins modifiers and key, "|"
 * separates alternatives and a space separates the steps of a sequence. matchesKeys() answers for
 * a single event and so never matches a sequence, whereas keyCaps() shows all three forms. The
 * functions are called directly on events that are never sent.
 */
#include "core/keyboard/key_matcher.h"

#include "support/qt_printers.h"

#include <QKeyEvent>

#include <gtest/gtest.h>

using namespace corvanta;

namespace {

// The event is built directly in the caller's place, also in the tables below, so no QKeyEvent has
// to be copied. Without a text the name has to come from the key code alone.
QKeyEvent press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString &text = {})
{
    return QKeyEvent(QEvent::KeyPress, key, modifiers, text);
}

} // namespace

TEST(KeyMatcher, NamesKeysByPositionNameOrTypedCharacter)
{
    struct Case
    {
        const char *what;
        QKeyEvent event;
        const char *name;
    };
    // Letters are named in lower case whatever Shift does to the text, so Shift+G is "g". Shift+1
    // arrives as Key_Exclam and is named by the "!" it types. Return and the keypad's Enter share
    // one name, and a keypad decimal key that types "," is still ".". 0x0444 is the code point of
    // ф, a letter outside the Latin keys, named by its text.
    const Case cases[] = {
        {"letter", press(Qt::Key_K, Qt::NoModifier, QStringLiteral("k")), "k"},
        {"letter with Shift", press(Qt::Key_G, Qt::ShiftModifier, QStringLiteral("G")), "g"},
        {"letter with Control", press(Qt::Key_S, Qt::ControlModifier), "s"},
        {"digit", press(Qt::Key_7, Qt::NoModifier, QStringLiteral("7")), "7"},
        {"keypad digit", press(Qt::Key_3, Qt::KeypadModifier, QStringLiteral("3")), "3"},
        {"Shift+1 types its character",
         press(Qt::Key_Exclam, Qt::ShiftModifier, QStringLiteral("!")), "!"},
        {"Shift+/ types ?", press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?")), "?"},
        {"Enter", press(Qt::Key_Return), "enter"},
        {"keypad Enter", press(Qt::Key_Enter, Qt::KeypadModifier), "enter"},
        {"arrow", press(Qt::Key_Left), "arrowleft"},
        {"function key", press(Qt::Key_F5), "f5"},
        {"keypad plus", press(Qt::Key_Plus, Qt::KeypadModifier, QStringLiteral("+")), "+"},
        {"keypad decimal point", press(Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(",")),
         "."},
        {"bracket", press(Qt::Key_BracketLeft, Qt::NoModifier, QStringLiteral("[")), "["},
        {"a letter of another layout", press(0x0444, Qt::NoModifier, QStringLiteral("ф")), "ф"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The names hold non-ASCII text such as "ф", which fromLatin1() would garble.
        EXPECT_EQ(keyOf(c.event), QString::fromUtf8(c.name));
    }
}

TEST(KeyMatcher, MatchesChordsAndAlternatives)
{
    struct Case
    {
        const char *keys;
        QKeyEvent event;
        bool matches;
    };
    // "mod" stands for Control here, and an extra Meta, Shift or Alt spoils the match. The keypad
    // flag does not, so "mod+enter" accepts the keypad's Enter. As "+" is also the separator, both
    // "mod++" and "mod+" mean Control with the plus key. Blanks are trimmed and an empty
    // alternative is skipped, so " | f5 " is plain F5.
    const Case cases[] = {
        {"mod+k", press(Qt::Key_K, Qt::ControlModifier), true},
        {"mod+k", press(Qt::Key_K, Qt::ControlModifier | Qt::MetaModifier), false},
        {"mod+k", press(Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier), false},
        {"mod+k", press(Qt::Key_K), false},
        {"mod+k", press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier), false},
        {"mod+/ | ?", press(Qt::Key_Slash, Qt::ControlModifier, QStringLiteral("/")), true},
        {"mod+/ | ?", press(Qt::Key_Question, Qt::ShiftModifier, QStringLiteral("?")), true},
        {"mod+/ | ?", press(Qt::Key_Slash, Qt::NoModifier, QStringLiteral("/")), false},
        {"alt+shift+i", press(Qt::Key_I, Qt::AltModifier | Qt::ShiftModifier), true},
        {"alt+shift+i", press(Qt::Key_I, Qt::AltModifier), false},
        {"mod+enter", press(Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier), true},
        {"mod+shift+backspace", press(Qt::Key_Backspace, Qt::ControlModifier | Qt::ShiftModifier),
         true},
        // A key that is a character of its own ignores Shift, which may be needed to type it.
        {"+", press(Qt::Key_Plus, Qt::ShiftModifier, QStringLiteral("+")), true},
        {"mod++", press(Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+")), true},
        {"mod+", press(Qt::Key_Plus, Qt::ControlModifier, QStringLiteral("+")), true},
        // Modifiers alone never match; sequences belong to their owners.
        {"mod+shift", press(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier), false},
        {"g h", press(Qt::Key_H, Qt::NoModifier, QStringLiteral("h")), false},
        {" | f5 ", press(Qt::Key_F5), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(matchesKeys(c.event, QString::fromLatin1(c.keys)), c.matches);
    }
}

TEST(KeyMatcher, KeyUpNeverMatchesButRepeatDoes)
{
    // Key and modifiers fit "mod+s"; the event type alone makes it fail.
    const QKeyEvent up(QEvent::KeyRelease, Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(matchesKeys(up, u"mod+s"));
    // The matcher lets auto-repeat through, so a caller that must ignore a held key has to check
    // for it itself.
    const QKeyEvent repeat(QEvent::KeyPress, Qt::Key_S, Qt::ControlModifier, QString(), true);
    EXPECT_TRUE(matchesKeys(repeat, u"mod+s"));
}

TEST(KeyMatcher, DigitAndModifierTests)
{
    EXPECT_TRUE(isDigitKey(press(Qt::Key_4, Qt::NoModifier, QStringLiteral("4"))));
    // A digit with Alt held is a chord and not digit input.
    EXPECT_FALSE(isDigitKey(press(Qt::Key_4, Qt::AltModifier, QStringLiteral("4"))));
    // Shift does not count as a chord modifier, since it also serves plain typing.
    EXPECT_FALSE(isChordModifierHeld(press(Qt::Key_A, Qt::ShiftModifier)));
    EXPECT_TRUE(isChordModifierHeld(press(Qt::Key_A, Qt::MetaModifier)));
}

TEST(KeyMatcher, KeyCapsPerAlternative)
{
    using Caps = QList<QStringList>;
    // The outer list has one entry per alternative, the inner one has one cap per key. Letters
    // stay in lower case, while "f5" is shown as F5.
    EXPECT_EQ(keyCaps(u"mod+k"), (Caps{{QStringLiteral("Ctrl"), QStringLiteral("k")}}));
    EXPECT_EQ(keyCaps(u"g h"), (Caps{{QStringLiteral("g"), QStringLiteral("h")}}));
    EXPECT_EQ(keyCaps(u"arrowup | arrowdown"),
              (Caps{{QStringLiteral("↑")}, {QStringLiteral("↓")}}));
    EXPECT_EQ(keyCaps(u"mod+/ | ?"),
              (Caps{{QStringLiteral("Ctrl"), QStringLiteral("/")}, {QStringLiteral("?")}}));
    // "digits" is a word for the whole range and gets a single cap.
    EXPECT_EQ(keyCaps(u"digits enter"), (Caps{{QStringLiteral("0–9"), QStringLiteral("↵")}}));
    // A lone "+" is the key itself; splitting at it would leave no cap to show.
    EXPECT_EQ(keyCaps(u"+"), (Caps{{QStringLiteral("+")}}));
    EXPECT_EQ(keyCaps(u"mod+shift+backspace"),
              (Caps{{QStringLiteral("Ctrl"), QStringLiteral("Shift"), QStringLiteral("⌫")}}));
    EXPECT_EQ(keyCaps(u"f5"), (Caps{{QStringLiteral("F5")}}));
}
