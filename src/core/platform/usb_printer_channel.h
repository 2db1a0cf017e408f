#pragma once

#include "core/platform/platform_plugin.h"

#include <QLatin1StringView>
#include <QString>
#include <QVariant>

#include <QCoroTask>

#include <optional>
#include <stdexcept>

namespace corvanta {

// A failure that the native USB side reports: one of its codes ("unavailable",
// "permission_denied", "not_found", "connect_failed", "write_failed", or others) and an optional
// detail.
class UsbChannelError : public std::runtime_error
{
public:
    UsbChannelError(QString code, std::optional<QString> message)
        : std::runtime_error(code.toStdString())
        , _code(std::move(code))
        , _message(std::move(message))
    {}

    const QString &code() const { return _code; }
    const std::optional<QString> &message() const { return _message; }

private:
    QString _code;
    std::optional<QString> _message;
};

// The native side of USB printing, reached by method name: "listDevices" (no argument; a list of
// device maps, or nothing) and "print" (a map of "deviceName" and "bytes"; nothing once written).
// Hosts without USB printing register none, and the printing code then reports USB as unavailable.
class UsbPrinterChannel : public PlatformPlugin
{
public:
    static constexpr QLatin1StringView kPluginName{"corvanta/printer_usb"};

    // The method's reply; throws UsbChannelError for a failure of the native side.
    virtual QCoro::Task<QVariant> invoke(QString method, QVariant argument) = 0;
};

} // namespace corvanta
