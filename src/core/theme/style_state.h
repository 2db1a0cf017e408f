#pragma once

#include <QVariant>

class QWidget;

namespace corvanta {

// Sets a property that the style sheet selects on and makes the widget take its new look; the
// style sheet only reads properties when a widget is polished.
void setStyleState(QWidget *widget, const char *name, const QVariant &value);
// Makes the widget take the look of the properties it now has.
void repolish(QWidget *widget);

} // namespace corvanta
