#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class QKeyEvent;

namespace corvanta {

// The name of a key: a letter "a" to "z" by the key's position (whatever the layout or Shift),
// a digit, a named key ("enter", "arrowup", "f5", ...) or the character it types, lower-cased.
QString keyOf(const QKeyEvent &event);

// Whether a key-down or key-repeat event matches a key text such as "mod+k | alt+n". Sequences
// ("g h") are left to their owners and never match here.
bool matchesKeys(const QKeyEvent &event, QStringView keys);

// Control, Meta or Alt is held (Shift does not count).
bool isChordModifierHeld(const QKeyEvent &event);

// A digit typed without Control, Meta or Alt.
bool isDigitKey(const QKeyEvent &event);

// The caps that draw a key text: one list of cap labels per alternative.
QList<QStringList> keyCaps(QStringView keys);

} // namespace corvanta
