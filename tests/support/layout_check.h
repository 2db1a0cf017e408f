#pragma once

#include <QStringList>

class QWidget;

namespace corvanta::test {

// The faults a person would see in a shown window, one line each, naming the widget and its
// place: text that does not fit its widget (text cut with an ellipsis by design aside), a widget
// that reaches outside its parent, and, in a right-to-left window, a group of parts that keeps the
// left-to-right order or text pinned to the left. Scrolled contents may be larger than their
// viewport; windows of their own are left out.
QStringList layoutFaults(const QWidget &window);

// Whether the widget is drawn as part of `root`, rather than in a window of its own below it.
bool drawnWithin(const QWidget &widget, const QWidget &root);

} // namespace corvanta::test
