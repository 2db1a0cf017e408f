#pragma once

class QLayout;

namespace corvanta {

// Empties a layout that is drawn anew: its widgets are hidden at once and deleted on the event
// loop's next turn (one of them may be the button whose click asked for the redraw); inner
// layouts are emptied the same way and deleted.
void clearLayout(QLayout *layout);

} // namespace corvanta
