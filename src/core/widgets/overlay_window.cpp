/*
 * Climbs from a widget through the owners of nested dialogs to the window without a parent, and
 * returns it if visible.
 */
#include "core/widgets/overlay_window.h"

#include <QWidget>

namespace corvanta {

QWidget *overlayWindowOf(QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *window = context->window();
    while (window->parentWidget())
        window = window->parentWidget()->window();
    return window->isVisible() ? window : nullptr;
}

} // namespace corvanta
