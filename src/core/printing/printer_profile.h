#pragma once

#include "core/printing/printer_transport.h"
#include "domain/json.h"

#include <QString>

#include <optional>

namespace corvanta {

// The job a printer takes.
enum class PrinterRole { receipt, label };

// "receipt" or "label".
QString printerRoleName(PrinterRole role);

// One printer as the shop set it up. Editing a printer saves a new profile with the same id.
struct PrinterProfile
{
    static constexpr int kMinPaperWidthMm = 20;
    static constexpr int kMaxPaperWidthMm = 120;
    static constexpr int kMaxLabelHeightMm = 300;
    static constexpr int kMaxFeedLines = 12;
    static constexpr int kDefaultFeedLines = 3;

    QString id;
    QString name;
    PrinterRole role = PrinterRole::receipt;
    PrinterTransportType transport = PrinterTransportType::network;
    // A host with an optional ":port" (network), the device address (Bluetooth), the device name
    // the USB side listed (USB), or the print service's printer URL (system).
    QString address;
    // The chosen device's display name; absent for network printers.
    std::optional<QString> deviceLabel;
    int paperWidthMm = 80;
    // 0 for receipt printers.
    int labelHeightMm = 0;
    bool autoCut = false;
    bool drawerKick = false;
    // Blank lines fed after a receipt, before the cut.
    int feedLines = kDefaultFeedLines;

    JsonObject toJson() const;
    // Nothing for a value that is not an object, lacks an id, name or address, names an unknown
    // role or transport, or has a paper width that is not a whole number of 20 to 120 mm. Every
    // other field falls back to its default instead.
    static std::optional<PrinterProfile> fromJson(const JsonValue &value);

    friend bool operator==(const PrinterProfile &, const PrinterProfile &) = default;
};

struct NetworkAddress
{
    QString host;
    int port = 0;

    friend bool operator==(const NetworkAddress &, const NetworkAddress &) = default;
};

// "host" or "host:port" with surrounding white space; the port is 9100 when none is given.
std::optional<NetworkAddress> parseNetworkAddress(const QString &text);

// A dotted IPv4 address with parts of at most 255, or a host name of letters, digits and inner
// hyphens in dot-separated labels, 253 characters at most.
bool isValidHost(const QString &host);

} // namespace corvanta
