#pragma once

#include <QObject>

namespace corvanta {

// Tells when the application comes back to the foreground (resumed) and when it leaves it (paused).
class AppLifecycle : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

Q_SIGNALS:
    void resumed();
    void paused();
};

} // namespace corvanta
