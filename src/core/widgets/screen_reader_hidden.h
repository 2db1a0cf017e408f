#pragma once

class QWidget;

namespace corvanta {

// Keeps `widget` and everything inside it away from screen readers: a decoration that only
// repeats what a text nearby says. Call it before the widget is first shown.
void hideFromScreenReaders(QWidget *widget);

} // namespace corvanta
