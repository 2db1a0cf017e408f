#pragma once

class QLayout;
class QWidget;

namespace corvanta {

// Takes a widget off the page: hidden at once and deleted on the event loop's next turn (the
// click that led here may still be running inside it).
void retireWidget(QWidget *widget);

// Empties a layout that is drawn anew: its widgets are hidden at once and deleted on the event
// loop's next turn (one of them may be the button whose click asked for the redraw); inner
// layouts are emptied the same way and deleted.
void clearLayout(QLayout *layout);

// Takes a holder's own widgets off the page the same way, leaving its layout's other items. They
// lose their names at once, so that nothing finds them meanwhile.
void retireChildren(QWidget *holder);

} // namespace corvanta
