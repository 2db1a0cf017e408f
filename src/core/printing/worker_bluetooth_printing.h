#pragma once

#include "core/printing/bluetooth_printing.h"

#include <QThreadPool>

#include <chrono>
#include <memory>

namespace corvanta {

class BluetoothBackend;
class UrlLauncher;

// Bluetooth printing through a platform layer whose calls block: each listing, check, probe and
// send runs on a worker of its own, with copies of its inputs, and the UI side only waits for its
// result. A probe or send that takes longer than the time limit fails as "timed out" and closes
// the worker's socket, so a late connection prints nothing. Workers are waited for when this ends.
class WorkerBluetoothPrinting final : public BluetoothPrinting
{
public:
    static constexpr std::chrono::milliseconds kSendTimeout{30000};

    WorkerBluetoothPrinting(std::shared_ptr<BluetoothBackend> backend, UrlLauncher *urlLauncher,
                            std::chrono::milliseconds sendTimeout = kSendTimeout);
    ~WorkerBluetoothPrinting() override;

    QCoro::Task<bool> ensurePermission() override;
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<QList<BondedBtDevice>> bondedDevices() override;
    QCoro::Task<void> probe(QString address) override;
    QCoro::Task<void> write(QString address, QByteArray bytes) override;
    QCoro::Task<void> openSettings(bool privacy) override;

private:
    QCoro::Task<void> send(QString address, QByteArray bytes);

    std::shared_ptr<BluetoothBackend> _backend;
    UrlLauncher *_urlLauncher;
    std::chrono::milliseconds _sendTimeout;
    QThreadPool _workers;
};

// The paired devices out of the platform layer's maps: entries without an address are left out,
// a device without a name is listed under its address, fields of the wrong type count as 0 or
// false.
QList<BondedBtDevice> bondedDevicesFromMaps(const QList<QVariantMap> &maps);

} // namespace corvanta
