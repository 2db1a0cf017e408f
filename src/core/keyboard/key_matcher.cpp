/*
 * Gives key events stable names, tests them against written shortcuts and turns the same notation
 * into caps for display. In that notation "|" separates alternatives, a space separates steps and
 * "+" joins the parts of a chord. matchesKeys() parses each single-step alternative into a Chord
 * and compares it with the name from keyOf(), so a shortcut text must use the names produced
 * there, such as "arrowup" or "enter". Sequences such as "g x" are skipped in matching but still
 * drawn by keyCaps().
 */
#include "core/keyboard/key_matcher.h"

#include <QKeyEvent>
#include <QKeySequence>

#include <optional>

namespace corvanta {

namespace {

// One parsed step of a shortcut. `mod` stands for Qt::ControlModifier, which Qt maps to the
// Command key on macOS by default. An empty `key` matches nothing.
struct Chord
{
    bool mod = false;
    bool alt = false;
    bool shift = false;
    QString key;
};

std::optional<QChar> letterOf(const QKeyEvent &event)
{
    const int key = event.key();
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(u'a' + (key - Qt::Key_A));
    // A letter of another alphabet: the platform's key code still names the key's position.
    const QString text = event.text();
    // Requiring a typed letter keeps other keys out of the native test: on Windows the code of F1
    // is 0x70, the same number as 'p'.
    if (text.size() != 1 || !text[0].isLetter())
        return std::nullopt;
    const quint32 native = event.nativeVirtualKey();
    if (native >= 'A' && native <= 'Z')
        return QChar(u'a' + (native - 'A'));
    if (native >= 'a' && native <= 'z')
        return QChar(char16_t(native));
    return std::nullopt;
}

// An empty result sends keyOf() on to the typed text.
QString namedKey(const QKeyEvent &event)
{
    const int key = event.key();
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return QStringLiteral("f%1").arg(key - Qt::Key_F1 + 1);
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QStringLiteral("enter");
    case Qt::Key_Escape:
        return QStringLiteral("escape");
    case Qt::Key_Up:
        return QStringLiteral("arrowup");
    case Qt::Key_Down:
        return QStringLiteral("arrowdown");
    case Qt::Key_Left:
        return QStringLiteral("arrowleft");
    case Qt::Key_Right:
        return QStringLiteral("arrowright");
    case Qt::Key_Backspace:
        return QStringLiteral("backspace");
    case Qt::Key_Delete:
        return QStringLiteral("delete");
    case Qt::Key_Tab:
    // Qt reports Shift+Tab as Backtab; giving both one name leaves Shift to be compared as a
    // modifier.
    case Qt::Key_Backtab:
        return QStringLiteral("tab");
    case Qt::Key_Home:
        return QStringLiteral("home");
    case Qt::Key_End:
        return QStringLiteral("end");
    case Qt::Key_Space:
        return QStringLiteral("space");
    default:
        break;
    }
    // Named by key code on the keypad, where comma and period both become "." whatever the layout
    // prints on the decimal key. The comma of the main block keeps its own text.
    if (event.modifiers() & Qt::KeypadModifier) {
        switch (key) {
        case Qt::Key_Plus:
            return QStringLiteral("+");
        case Qt::Key_Minus:
            return QStringLiteral("-");
        case Qt::Key_Asterisk:
            return QStringLiteral("*");
        case Qt::Key_Period:
        case Qt::Key_Comma:
            return QStringLiteral(".");
        default:
            break;
        }
    }
    return {};
}

Chord parseChord(QStringView text)
{
    Chord chord;
    for (QStringView part : text.split(u'+', Qt::SkipEmptyParts)) {
        if (part == u"mod")
            chord.mod = true;
        else if (part == u"alt")
            chord.alt = true;
        else if (part == u"shift")
            chord.shift = true;
        else
            chord.key = part.toString();
    }
    // Splitting at "+" discards the plus key itself: "mod++" leaves just "mod", and the trailing
    // "+" restores the key.
    if (chord.key.isEmpty() && text.endsWith(u'+'))
        chord.key = QStringLiteral("+");
    return chord;
}

bool isLowerLetterOrDigit(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9');
}

bool chordMatches(const Chord &chord, const QKeyEvent &event)
{
    if (chord.key.isEmpty())
        return false;
    const Qt::KeyboardModifiers held = event.modifiers();
    // Modifiers must match exactly, so "mod+k" fails while Alt is also held. Meta is part of no
    // chord and rules out a match.
    if (bool(held & Qt::ControlModifier) != chord.mod || (held & Qt::MetaModifier))
        return false;
    if (bool(held & Qt::AltModifier) != chord.alt)
        return false;
    const QString name = keyOf(event);
    // A character such as "?" or "+" already says whether Shift was needed to type it.
    if (chord.key.size() == 1 && !isLowerLetterOrDigit(chord.key[0]))
        return name == chord.key;
    // keyOf() gives "p" for both P and Shift+P, so for letters, digits and named keys the Shift
    // state has to decide.
    return bool(held & Qt::ShiftModifier) == chord.shift && name == chord.key;
}

QString capOf(QStringView part)
{
#ifdef Q_OS_MACOS
    const bool apple = true;
#else
    const bool apple = false;
#endif
    if (part == u"mod")
        return apple ? QStringLiteral("⌘") : QStringLiteral("Ctrl");
    if (part == u"alt")
        return apple ? QStringLiteral("⌥") : QStringLiteral("Alt");
    if (part == u"shift")
        return apple ? QStringLiteral("⇧") : QStringLiteral("Shift");
    static const QList<std::pair<QString, QString>> named{
        {QStringLiteral("enter"), QStringLiteral("↵")},
        {QStringLiteral("escape"), QStringLiteral("Esc")},
        {QStringLiteral("arrowup"), QStringLiteral("↑")},
        {QStringLiteral("arrowdown"), QStringLiteral("↓")},
        {QStringLiteral("arrowleft"), QStringLiteral("←")},
        {QStringLiteral("arrowright"), QStringLiteral("→")},
        {QStringLiteral("backspace"), QStringLiteral("⌫")},
        {QStringLiteral("delete"), QStringLiteral("Del")},
        {QStringLiteral("tab"), QStringLiteral("Tab")},
        {QStringLiteral("home"), QStringLiteral("Home")},
        {QStringLiteral("end"), QStringLiteral("End")},
        {QStringLiteral("space"), QStringLiteral("Space")},
        {QStringLiteral("digits"), QStringLiteral("0–9")},
    };
    for (const auto &[name, cap] : named) {
        if (part == name)
            return cap;
    }
    // A single character is shown as written and longer names in capitals: "g" stays "g", "f5"
    // becomes "F5".
    return part.size() == 1 ? part.toString() : part.toString().toUpper();
}

} // namespace

QString keyOf(const QKeyEvent &event)
{
    if (const auto letter = letterOf(event))
        return QString(*letter);
    const int key = event.key();
    const bool shift = event.modifiers() & Qt::ShiftModifier;
    // With Shift held the typed text decides instead: Shift+1 on a US layout gives "!", and a
    // layout that needs Shift for its digits still gives the digit.
    if (key >= Qt::Key_0 && key <= Qt::Key_9 && !shift)
        return QString(QChar(u'0' + (key - Qt::Key_0)));
    const QString named = namedKey(event);
    if (!named.isEmpty())
        return named;
    const QString text = event.text();
    // Leaves out the space and control characters, which a Ctrl chord may produce as its text; the
    // key code names those keys below.
    if (text.size() == 1 && text[0].unicode() >= 33)
        return text.toLower();
    return QKeySequence(key).toString().toLower();
}

bool matchesKeys(const QKeyEvent &event, QStringView keys)
{
    if (event.type() != QEvent::KeyPress)
        return false;
    for (QStringView alternative : keys.split(u'|')) {
        alternative = alternative.trimmed();
        // A sequence cannot be decided from one event; the "g" pages are resolved in
        // GlobalShortcuts::goPathFor().
        if (alternative.isEmpty() || alternative.contains(u' '))
            continue;
        if (chordMatches(parseChord(alternative), event))
            return true;
    }
    return false;
}

bool isChordModifierHeld(const QKeyEvent &event)
{
    // Shift is left out because characters such as "?" may need it, and they must still count as
    // unmodified keys.
    return event.modifiers() & (Qt::ControlModifier | Qt::MetaModifier | Qt::AltModifier);
}

bool isDigitKey(const QKeyEvent &event)
{
    if (isChordModifierHeld(event))
        return false;
    const QString name = keyOf(event);
    // The length test excludes names such as "f1". Keypad digits count too, while Shift+1 typing
    // "!" does not.
    return name.size() == 1 && name[0] >= u'0' && name[0] <= u'9';
}

// Gives one list for each alternative, with the caps of its steps in a row: outside macOS "mod+k |
// g x" becomes {"Ctrl", "k"} and {"g", "x"}.
QList<QStringList> keyCaps(QStringView keys)
{
    QList<QStringList> alternatives;
    for (QStringView alternative : keys.split(u'|')) {
        QStringList caps;
        for (QStringView step : alternative.trimmed().split(u' ', Qt::SkipEmptyParts)) {
            // A lone "+" would vanish in the split below, so it becomes a cap here.
            if (step == u"+") {
                caps.append(QStringLiteral("+"));
                continue;
            }
            for (QStringView part : step.split(u'+', Qt::SkipEmptyParts))
                caps.append(capOf(part));
        }
        alternatives.append(caps);
    }
    return alternatives;
}

} // namespace corvanta
