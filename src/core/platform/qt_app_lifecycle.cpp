#include "core/platform/qt_app_lifecycle.h"

#include <QGuiApplication>

namespace corvanta {

QtAppLifecycle::QtAppLifecycle(QObject *parent)
    : AppLifecycle(parent)
    , _active(QGuiApplication::applicationState() == Qt::ApplicationActive)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, &QtAppLifecycle::apply);
}

void QtAppLifecycle::apply(Qt::ApplicationState state)
{
    const bool active = state == Qt::ApplicationActive;
    if (active == _active)
        return;
    _active = active;
    if (active)
        Q_EMIT resumed();
    else
        Q_EMIT paused();
}

} // namespace corvanta
