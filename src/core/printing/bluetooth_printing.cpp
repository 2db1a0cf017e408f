#include "core/printing/bluetooth_printing.h"

#include "core/printing/print_failure.h"

namespace corvanta {

namespace {

constexpr int kImaging = 0x600;
constexpr int kPrinterBit = 0x80;

bool isConsumerClass(int majorClass)
{
    // Computer, phone, network access point, audio/video, peripheral, wearable, toy, health.
    return majorClass >= 0x100 && majorClass <= 0x900 && majorClass != kImaging;
}

} // namespace

bool BondedBtDevice::isLikelyPrinter() const
{
    // Imaging also covers devices such as cameras and scanners, so the printer bit is needed for a
    // sure yes. Without it the device can still pass through the last test.
    if (majorClass == kImaging && (deviceClass & kPrinterBit))
        return true;
    if (isConsumerClass(majorClass))
        return false;
    // What is left counts if it offers the serial port service or reports no class at all.
    return spp || deviceClass == 0;
}

QCoro::Task<bool> UnavailableBluetoothPrinting::ensurePermission()
{
    // Granting permission lets a send go on to write(), which fails as "unavailable" and not as a
    // denied permission.
    co_return true;
}

QCoro::Task<bool> UnavailableBluetoothPrinting::isAvailable()
{
    co_return false;
}

QCoro::Task<QList<BondedBtDevice>> UnavailableBluetoothPrinting::bondedDevices()
{
    throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no Bluetooth printing"));
    // Never reached, but the co_return makes this a coroutine, so the exception is delivered when
    // the task is awaited.
    co_return {};
}

QCoro::Task<void> UnavailableBluetoothPrinting::probe(QString)
{
    throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no Bluetooth printing"));
    co_return;
}

QCoro::Task<void> UnavailableBluetoothPrinting::write(QString, QByteArray)
{
    throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no Bluetooth printing"));
    co_return;
}

QCoro::Task<void> UnavailableBluetoothPrinting::openSettings(bool)
{
    co_return;
}

BluetoothPrinterTransport::BluetoothPrinterTransport(QString address, BluetoothPrinting &bluetooth)
    : _address(std::move(address))
    , _bluetooth(bluetooth)
{}

QCoro::Task<void> BluetoothPrinterTransport::send(QByteArray bytes)
{
    // Copied out of the object before the first suspension, so the rest of the send does not touch
    // the transport; the Bluetooth object itself must outlive the call.
    BluetoothPrinting &bluetooth = _bluetooth;
    QString address = _address;
    const bool allowed = co_await bluetooth.ensurePermission();
    if (!allowed)
        throw PrintFailure(PrintFailureCode::permissionDenied);
    co_await bluetooth.write(std::move(address), std::move(bytes));
}

} // namespace corvanta
