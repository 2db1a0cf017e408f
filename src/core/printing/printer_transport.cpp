/*
 * Maps transports to their stored names and back through one table, so that both directions agree.
 */
#include "core/printing/printer_transport.h"

#include <array>

namespace corvanta {

namespace {

struct TransportName
{
    PrinterTransportType transport;
    QLatin1StringView name;
};

// A new transport needs an entry here; without one its name comes out empty, and a profile saved
// with it is refused when read.
constexpr std::array kTransportNames{
    TransportName{PrinterTransportType::network, QLatin1StringView("network")},
    TransportName{PrinterTransportType::bluetooth, QLatin1StringView("bluetooth")},
    TransportName{PrinterTransportType::usb, QLatin1StringView("usb")},
    TransportName{PrinterTransportType::system, QLatin1StringView("system")},
};

} // namespace

QString printerTransportName(PrinterTransportType transport)
{
    for (const auto &entry : kTransportNames) {
        if (entry.transport == transport)
            return QString(entry.name);
    }
    return {};
}

// The comparison is case-sensitive: "USB" finds nothing.
std::optional<PrinterTransportType> parsePrinterTransport(const QString &name)
{
    for (const auto &entry : kTransportNames) {
        if (entry.name == name)
            return entry.transport;
    }
    return std::nullopt;
}

} // namespace corvanta
