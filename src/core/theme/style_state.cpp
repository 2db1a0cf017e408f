/*
 * Stores a property, then unpolishes and polishes the widget, in that order, so the old look goes
 * before the new one is applied.
 */
#include "core/theme/style_state.h"

#include <QStyle>
#include <QWidget>

namespace corvanta {

void setStyleState(QWidget *widget, const char *name, const QVariant &value)
{
    widget->setProperty(name, value);
    repolish(widget);
}

void repolish(QWidget *widget)
{
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
}

} // namespace corvanta
