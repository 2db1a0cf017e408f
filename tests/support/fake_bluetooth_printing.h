#pragma once

#include "core/printing/bluetooth_printing.h"
#include "core/printing/print_failure.h"

#include <optional>

namespace corvanta::test {

// Bluetooth as a test sets it up: permission, the radio, the paired devices and the outcome of a
// probe; it keeps the addresses it probed and the settings pages it opened.
class FakeBluetoothPrinting final : public BluetoothPrinting
{
public:
    bool permitted = true;
    bool available = true;
    QList<BondedBtDevice> devices;
    std::optional<PrintFailure> listingFailure;
    std::optional<PrintFailure> probeFailure;
    QStringList probed;
    QList<QPair<QString, QByteArray>> written;
    QList<bool> settingsOpened;

    QCoro::Task<bool> ensurePermission() override { co_return permitted; }
    QCoro::Task<bool> isAvailable() override { co_return available; }
    QCoro::Task<QList<BondedBtDevice>> bondedDevices() override
    {
        if (listingFailure)
            throw *listingFailure;
        // A copy: QCoro moves from a non-const lvalue given to co_return.
        QList<BondedBtDevice> listed = devices;
        co_return listed;
    }
    QCoro::Task<void> probe(QString address) override
    {
        probed.append(address);
        if (probeFailure)
            throw *probeFailure;
        co_return;
    }
    QCoro::Task<void> write(QString address, QByteArray bytes) override
    {
        written.append({address, bytes});
        co_return;
    }
    QCoro::Task<void> openSettings(bool privacy) override
    {
        settingsOpened.append(privacy);
        co_return;
    }
};

} // namespace corvanta::test
