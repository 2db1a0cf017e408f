/*
 * On Windows, adapts the win32bt calls to the backend interface that WorkerBluetoothPrinting is
 * built on, turning native device records, addresses and errors into Qt types; elsewhere the
 * factory hands out the unavailable variant. Both builds define the same factory, so callers need
 * no platform check. A send parses the address, arms a cancel flag, runs the native call and
 * disarms the flag again.
 */
#include "core/printing/platform_bluetooth.h"

#include "core/printing/bluetooth_printing.h"

#ifdef Q_OS_WIN
#include "core/printing/bluetooth_backend.h"
#include "core/printing/bluetooth_win32.h"
#include "core/printing/worker_bluetooth_printing.h"

#include <atomic>
#endif

namespace corvanta {

#ifdef Q_OS_WIN

namespace {

// Masks for bits 2 to 12 and bits 8 to 12 of the class of device. Nothing is shifted: 0x040680
// gives a deviceClass of 0x0680 and a majorClass of 0x0600, so readers must compare with values in
// that form.
constexpr std::uint32_t kClassBits = 0x1FFC;
constexpr std::uint32_t kMajorClassBits = 0x1F00;

// The Windows Bluetooth calls in the plain data the worker facade expects.
class WindowsBluetoothBackend final : public BluetoothBackend
{
public:
    QList<QVariantMap> bondedDevices() override
    {
        QList<QVariantMap> maps;
        for (const win32bt::PairedDevice &device : win32bt::pairedDevices()) {
            maps.append(
                {{QStringLiteral("name"), QString::fromStdWString(device.name)},
                 {QStringLiteral("address"), formatBluetoothAddress(device.address)},
                 {QStringLiteral("deviceClass"), int(device.classOfDevice & kClassBits)},
                 {QStringLiteral("majorClass"), int(device.classOfDevice & kMajorClassBits)},
                 {QStringLiteral("spp"), device.serialPort}});
        }
        return maps;
    }

    bool isAvailable() override { return win32bt::radioPresent(); }

    std::optional<BtSendError> send(QString address, QByteArray bytes,
                                    BtCancellation &cancellation) override
    {
        // An address that does not parse is reported as "not_found" before a closer is set or the
        // native call is made.
        const std::optional<quint64> parsed = parseBluetoothAddress(address);
        if (!parsed)
            return BtSendError{QStringLiteral("not_found"),
                               QStringLiteral("bad address: ") + address};
        // Shared with the closer, which may run on the waiting side after this send returned.
        auto cancelled = std::make_shared<std::atomic<bool>>(false);
        // Armed before the native call, which is handed the same flag. The closer only sets the
        // flag and interrupts nothing itself.
        cancellation.setCloser([cancelled] { *cancelled = true; });
        const std::vector<unsigned char> data(bytes.begin(), bytes.end());
        const std::optional<win32bt::SendError> error = win32bt::send(*parsed, data, *cancelled);
        // Disarmed before the result is looked at, so success and a reported error alike leave no
        // closer behind.
        cancellation.setCloser({});
        if (!error)
            return std::nullopt;
        return BtSendError{QString::fromStdString(error->code),
                           QString::fromStdString(error->message)};
    }
};

} // namespace

std::unique_ptr<BluetoothPrinting> makePlatformBluetoothPrinting(UrlLauncher *urlLauncher)
{
    return std::make_unique<WorkerBluetoothPrinting>(std::make_shared<WindowsBluetoothBackend>(),
                                                     urlLauncher);
}

#else

std::unique_ptr<BluetoothPrinting> makePlatformBluetoothPrinting(UrlLauncher *)
{
    return std::make_unique<UnavailableBluetoothPrinting>();
}

#endif

} // namespace corvanta
