#pragma once

#include <QString>

namespace corvanta {

// `text` as one left-to-right island, for a date or a figure with Latin words joined into a
// right-to-left line: without it the leading day number drifts to the line's far end.
QString leftToRightIsland(const QString &text);

// Text a person typed (a ticket's subject) as an island in the direction of its own first strong
// letter: a Latin question in a right-to-left window keeps its question mark at its end.
QString ownDirectionIsland(const QString &text);

} // namespace corvanta
