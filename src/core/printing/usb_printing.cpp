/*
 * Talks to USB printers through a channel that takes a method name and a loosely typed argument.
 * UsbPrinting sends its requests through one helper, which turns a missing channel or a channel
 * error into a PrintFailure. Replies are checked field by field before they become devices.
 * UsbPrinterTransport binds a device name to a UsbPrinting, so that code which knows just the
 * transport can send bytes.
 */
#include "core/printing/usb_printing.h"

#include "core/platform/usb_printer_channel.h"
#include "core/printing/print_failure.h"

#include <QVariantMap>

#include <algorithm>
#include <array>

namespace corvanta {

namespace {

struct NativeCode
{
    QLatin1StringView code;
    PrintFailureCode failure;
};

constexpr std::array kNativeCodes{
    NativeCode{QLatin1StringView("unavailable"), PrintFailureCode::unavailable},
    NativeCode{QLatin1StringView("permission_denied"), PrintFailureCode::permissionDenied},
    NativeCode{QLatin1StringView("not_found"), PrintFailureCode::notFound},
    NativeCode{QLatin1StringView("connect_failed"), PrintFailureCode::connectFailed},
    NativeCode{QLatin1StringView("write_failed"), PrintFailureCode::writeFailed},
};

// A code missing from the table becomes unknown, but its text is kept: "busy" without a message
// gives an unknown failure that reads "busy".
PrintFailure mapPlatformException(const UsbChannelError &error)
{
    const auto known =
        std::find_if(kNativeCodes.cbegin(), kNativeCodes.cend(),
                     [&](const NativeCode &entry) { return entry.code == error.code(); });
    return PrintFailure(known == kNativeCodes.cend() ? PrintFailureCode::unknown : known->failure,
                        error.message().value_or(error.code()));
}

// The reply of the native side, its failures as PrintFailure.
QCoro::Task<QVariant> call(UsbPrinterChannel *channel, QString method, QVariant argument)
{
    if (!channel)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no channel"));
    try {
        // The reply is awaited inside the try block, so that an error arriving later is translated
        // as well.
        co_return co_await channel->invoke(std::move(method), std::move(argument));
    } catch (const UsbChannelError &error) {
        throw mapPlatformException(error);
    }
}

// The type is checked because QVariant would also convert a text such as "12" to a number.
bool isInteger(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::Int || type == QMetaType::LongLong;
}

// Just the device name is required. An entry that is not a map converts to an empty one and so
// yields nothing, while an entry with a name alone gets that name as its label, zero for both ids
// and false for the printer class.
std::optional<UsbPrinterDevice> deviceFrom(const QVariant &entry)
{
    const QVariantMap map = entry.toMap();
    const QVariant name = map.value(QStringLiteral("deviceName"));
    if (name.typeId() != QMetaType::QString)
        return std::nullopt;
    const QVariant label = map.value(QStringLiteral("label"));
    const QVariant vendor = map.value(QStringLiteral("vendorId"));
    const QVariant product = map.value(QStringLiteral("productId"));
    const QVariant printerClass = map.value(QStringLiteral("isPrinterClass"));
    const bool hasLabel = label.typeId() == QMetaType::QString && !label.toString().isEmpty();
    return UsbPrinterDevice{
        .deviceName = name.toString(),
        .label = hasLabel ? label.toString() : name.toString(),
        .vendorId = isInteger(vendor) ? vendor.toInt() : 0,
        .productId = isInteger(product) ? product.toInt() : 0,
        .isPrinterClass = printerClass.typeId() == QMetaType::Bool && printerClass.toBool(),
    };
}

} // namespace

// The channel is not owned and may be null, which is checked when a call is made. Copies share the
// same pointer, so the channel must outlive them.
UsbPrinting::UsbPrinting(UsbPrinterChannel *channel)
    : _channel(channel)
{}

QCoro::Task<QList<UsbPrinterDevice>> UsbPrinting::listDevices() const
{
    const QString method = QStringLiteral("listDevices");
    const QVariant noArgument;
    const QVariant reply = co_await call(_channel, method, noArgument);
    QList<UsbPrinterDevice> devices;
    // A reply that is not a list converts to an empty one, so the result is then no devices rather
    // than a failure.
    for (const QVariant &entry : reply.toList()) {
        if (auto device = deviceFrom(entry))
            devices.append(std::move(*device));
    }
    // The partition has to be stable to keep the order within both groups: A, B, C, D with B and D
    // as printers becomes B, D, A, C.
    std::stable_partition(devices.begin(), devices.end(),
                          [](const UsbPrinterDevice &device) { return device.isPrinterClass; });
    co_return devices;
}

QCoro::Task<void> UsbPrinting::write(QString deviceName, QByteArray bytes) const
{
    const QVariantMap job{{QStringLiteral("deviceName"), deviceName},
                          {QStringLiteral("bytes"), bytes}};
    const QString method = QStringLiteral("print");
    co_await call(_channel, method, job);
}

UsbPrinterTransport::UsbPrinterTransport(QString deviceName, UsbPrinting usb)
    : _deviceName(std::move(deviceName))
    , _usb(usb)
{}

// A failure of the write passes through to whoever awaits the send.
QCoro::Task<void> UsbPrinterTransport::send(QByteArray bytes)
{
    co_await _usb.write(_deviceName, std::move(bytes));
}

} // namespace corvanta
