#pragma once

#include <QString>

namespace corvanta {

// The first character as a reader sees it (a whole grapheme cluster: an emoji, a letter outside
// the Basic Multilingual Plane, a letter with its combining marks), upper-cased; empty for an
// empty text.
QString firstGraphemeUpper(const QString &text);

// The letter a name is shown by in a round avatar: its first character as above, "?" for a blank
// name.
QString avatarLetter(const QString &name);

} // namespace corvanta
