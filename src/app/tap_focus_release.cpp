#include "app/tap_focus_release.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace corvanta {

namespace {

// The toolkit gives the focus to the first widget from the pressed one up to its window that
// takes focus by a click.
bool claimsFocus(const QWidget *pressed)
{
    for (const QWidget *widget = pressed; widget; widget = widget->parentWidget()) {
        if (widget->isEnabled() && (widget->focusPolicy() & Qt::ClickFocus))
            return true;
        if (widget->isWindow())
            break;
    }
    return false;
}

} // namespace

TapFocusRelease::TapFocusRelease(QWidget *scope)
    : QObject(scope)
    , _scope(scope)
{
    qApp->installEventFilter(this);
}

bool TapFocusRelease::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    auto *pressed = static_cast<QWidget *>(watched);
    if (pressed != _scope && !_scope->isAncestorOf(pressed))
        return false;
    // A press that a widget ignores travels on to its parents: it is judged once, where it landed.
    if (pressed->childAt(static_cast<QMouseEvent *>(event)->position().toPoint()))
        return false;
    QWidget *focused = QApplication::focusWidget();
    if (focused && _scope->isAncestorOf(focused) && !claimsFocus(pressed))
        focused->clearFocus();
    return false;
}

} // namespace corvanta
