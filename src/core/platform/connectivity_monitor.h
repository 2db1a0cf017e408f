#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QList>
#include <QObject>

namespace corvanta {

// The kind of a network interface; `none` means no network.
enum class ConnectivityKind { none, wifi, ethernet, mobile, bluetooth, other };

// One result per kind of interface.
using ConnectivityReading = QList<ConnectivityKind>;

// True when the reading holds any result other than `none`; an empty reading is offline.
bool hasConnection(const ConnectivityReading &reading);

// Follows the device's network connection. The reading is a hint: a request may still fail while
// it says connected.
class ConnectivityMonitor : public QObject, public PlatformPlugin
{
    Q_OBJECT

public:
    static constexpr QLatin1StringView kPluginName{"network_connectivity"};

    using QObject::QObject;

    virtual ConnectivityReading checkConnectivity() const = 0;

Q_SIGNALS:
    // A new reading that differs from the previous one.
    void connectivityChanged(const corvanta::ConnectivityReading &reading);
};

} // namespace corvanta
