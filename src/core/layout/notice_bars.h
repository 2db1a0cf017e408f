#pragma once

#include "core/platform/connectivity_monitor.h"
#include "core/widgets/tap_card.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class QLabel;

namespace corvanta {

class MaintenanceProvider;
class Translator;

// The amber strip under the top bar while the device has no network; no room otherwise. It
// follows the connectivity monitor from its creation; without one it stays hidden.
class OfflineBar : public QWidget
{
    Q_OBJECT

public:
    OfflineBar(ConnectivityMonitor *monitor, const Translator &translator,
               QWidget *parent = nullptr);

    bool isOffline() const { return _offline; }

private:
    void apply(const ConnectivityReading &reading);

    std::optional<ConnectivityReading> _last;
    bool _offline = false;
};

// The amber strip while the backend reports maintenance; a tap shows the backend's message.
class MaintenanceBar : public TapCard
{
    Q_OBJECT

public:
    MaintenanceBar(const MaintenanceProvider &maintenance, const Translator &translator,
                   QWidget *parent = nullptr);

private:
    void showNotice(const QString &message);

    const MaintenanceProvider &_maintenance;
    const Translator &_translator;
};

} // namespace corvanta
