#pragma once

#include "core/printing/printer_transport.h"

#include <QList>
#include <QString>

namespace corvanta {

class UsbPrinterChannel;

// A USB device as the native side lists it.
struct UsbPrinterDevice
{
    // What a job is sent to.
    QString deviceName;
    // What the user sees; the device name when the native side gives none.
    QString label;
    int vendorId = 0;
    int productId = 0;
    // The device declares the USB printer class.
    bool isPrinterClass = false;

    friend bool operator==(const UsbPrinterDevice &, const UsbPrinterDevice &) = default;
};

// The client of the native USB side. Without a channel (the host has no USB printing) every call
// fails with `unavailable`; failures the native side reports become PrintFailure with the
// matching code.
class UsbPrinting
{
public:
    explicit UsbPrinting(UsbPrinterChannel *channel);

    // Printer-class devices first, otherwise in the native side's order; entries without a
    // device name are left out.
    QCoro::Task<QList<UsbPrinterDevice>> listDevices() const;
    // Completes once the native side has written the job.
    QCoro::Task<void> write(QString deviceName, QByteArray bytes) const;

private:
    UsbPrinterChannel *_channel;
};

// Sends a job to one USB printer through the native side.
class UsbPrinterTransport : public RawPrinterTransport
{
public:
    UsbPrinterTransport(QString deviceName, UsbPrinting usb);

    const QString &deviceName() const { return _deviceName; }

    QCoro::Task<void> send(QByteArray bytes) override;

private:
    QString _deviceName;
    UsbPrinting _usb;
};

} // namespace corvanta
