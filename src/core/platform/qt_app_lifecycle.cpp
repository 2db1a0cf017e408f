/*
 * Turns the toolkit's application states into paired resumed and paused signals. The constructor
 * takes the starting state without emitting anything, and apply() then compares each report with
 * it. The application object must exist first, since both the state and the connection come from
 * it.
 */
#include "core/platform/qt_app_lifecycle.h"

#include <QGuiApplication>

namespace corvanta {

QtAppLifecycle::QtAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
    , _foreground(QGuiApplication::applicationState() != Qt::ApplicationHidden &&
                  QGuiApplication::applicationState() != Qt::ApplicationSuspended)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::apply);
}

void QtAppLifecycle::apply(Qt::ApplicationState state)
{
    // A window that only lost the focus (inactive) is still in the foreground.
    if (state == Qt::ApplicationInactive)
        return;
    // Inactive has already returned, so false here means hidden or suspended.
    const bool foreground = state == Qt::ApplicationActive;
    if (foreground == _foreground)
        return;
    _foreground = foreground;
    if (foreground)
        Q_EMIT resumed();
    else
        Q_EMIT paused();
}

} // namespace corvanta
