#pragma once

#include "core/platform/connectivity_monitor.h"

#include <QNetworkInformation>

namespace corvanta {

// The reading for what the system's network information reports.
ConnectivityReading connectivityReading(QNetworkInformation::Reachability reachability,
                                        QNetworkInformation::TransportMedium medium);

// Follows the system's network information. Where no backend for it loads (no network manager
// to ask), the device is taken to be connected, so that requests are tried and fail on their own.
class QtConnectivityMonitor final : public ConnectivityMonitor
{
    Q_OBJECT

public:
    explicit QtConnectivityMonitor(QObject *parent = nullptr);

    ConnectivityReading checkConnectivity() const override { return _reading; }

private:
    void update();

    ConnectivityReading _reading{ConnectivityKind::other};
};

} // namespace corvanta
