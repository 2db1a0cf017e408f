#pragma once

#include "core/printing/printer_transport.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace corvanta {

// A device paired with this computer, with its Bluetooth Class of Device.
struct BondedBtDevice
{
    // The address when the device has no name.
    QString name;
    QString address;
    // The major and minor device class bits.
    int deviceClass = 0;
    // The major device class bits in place (bits 8 to 12).
    int majorClass = 0;
    // The device offers the Serial Port Profile.
    bool spp = false;

    // Imaging devices with the printer bit are printers; computers, phones, audio and the other
    // consumer classes are not, even when they offer a serial port; devices of no clear class
    // count when they offer a serial port or tell nothing.
    bool isLikelyPrinter() const;

    friend bool operator==(const BondedBtDevice &, const BondedBtDevice &) = default;
};

// The Bluetooth side of printing where the platform has one. Failures arrive as PrintFailure.
class BluetoothPrinting
{
public:
    virtual ~BluetoothPrinting() = default;

    virtual QCoro::Task<bool> ensurePermission() = 0;
    // False, never an error, when Bluetooth cannot be used.
    virtual QCoro::Task<bool> isAvailable() = 0;
    virtual QCoro::Task<QList<BondedBtDevice>> bondedDevices() = 0;
    // Connects to the device and closes again without sending anything.
    virtual QCoro::Task<void> probe(QString address) = 0;
    virtual QCoro::Task<void> write(QString address, QByteArray bytes) = 0;
    virtual QCoro::Task<void> openSettings(bool privacy) = 0;
};

// Sends jobs to a paired Bluetooth printer, once the app may use Bluetooth.
class BluetoothPrinterTransport : public RawPrinterTransport
{
public:
    BluetoothPrinterTransport(QString address, BluetoothPrinting &bluetooth);

    const QString &address() const { return _address; }

    QCoro::Task<void> send(QByteArray bytes) override;

private:
    QString _address;
    BluetoothPrinting &_bluetooth;
};

// The platforms without Bluetooth printing: it is never available.
class UnavailableBluetoothPrinting final : public BluetoothPrinting
{
public:
    QCoro::Task<bool> ensurePermission() override;
    QCoro::Task<bool> isAvailable() override;
    QCoro::Task<QList<BondedBtDevice>> bondedDevices() override;
    QCoro::Task<void> probe(QString address) override;
    QCoro::Task<void> write(QString address, QByteArray bytes) override;
    QCoro::Task<void> openSettings(bool privacy) override;
};

} // namespace corvanta
