/*
 * Keeps the latest connectivity reading and announces it when it changes. Both system signals lead
 * to update(), which reads reachability and medium together, maps them to one kind and compares
 * that with the stored reading. Without a backend nothing is connected and the initial reading
 * stays.
 */
#include "core/platform/qt_connectivity_monitor.h"

namespace corvanta {

ConnectivityReading connectivityReading(QNetworkInformation::Reachability reachability,
                                        QNetworkInformation::TransportMedium medium)
{
    using Medium = QNetworkInformation::TransportMedium;
    // Reachability is looked at first, because it alone decides "none". Unknown, local and site
    // reachability all go on to the medium, so a local network over Wi-Fi still reads as wifi.
    if (reachability == QNetworkInformation::Reachability::Disconnected)
        return {ConnectivityKind::none};
    switch (medium) {
    case Medium::WiFi:
        return {ConnectivityKind::wifi};
    case Medium::Ethernet:
        return {ConnectivityKind::ethernet};
    case Medium::Cellular:
        return {ConnectivityKind::mobile};
    case Medium::Bluetooth:
        return {ConnectivityKind::bluetooth};
    case Medium::Unknown:
        break;
    }
    return {ConnectivityKind::other};
}

QtConnectivityMonitor::QtConnectivityMonitor(QObject *parent)
    : ConnectivityMonitor(parent)
{
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    QNetworkInformation *information = QNetworkInformation::instance();
    connect(information, &QNetworkInformation::reachabilityChanged, this,
            &QtConnectivityMonitor::update);
    connect(information, &QNetworkInformation::transportMediumChanged, this,
            &QtConnectivityMonitor::update);
    // Fetches the state as it is now; nobody can be connected to the signal during construction,
    // so the first value is read through checkConnectivity().
    update();
}

void QtConnectivityMonitor::update()
{
    const QNetworkInformation *information = QNetworkInformation::instance();
    const ConnectivityReading reading =
        connectivityReading(information->reachability(), information->transportMedium());
    // Different system states can map to the same kind: going from local to online on Wi-Fi gives
    // wifi twice and emits nothing.
    if (reading == _reading)
        return;
    _reading = reading;
    Q_EMIT connectivityChanged(_reading);
}

} // namespace corvanta
