#pragma once

#include <QByteArray>
#include <QString>

#include <QCoroTask>

#include <optional>

namespace corvanta {

// How jobs reach a printer. The declaration order is the order the set-up offers them in.
enum class PrinterTransportType { network, bluetooth, usb, system };

// "network", "bluetooth", "usb", "system".
QString printerTransportName(PrinterTransportType transport);
// The transport named exactly so; nothing for any other text.
std::optional<PrinterTransportType> parsePrinterTransport(const QString &name);

// Delivers a finished job (ESC/POS or TSPL bytes) to one printer. A transport serves one job.
class RawPrinterTransport
{
public:
    virtual ~RawPrinterTransport() = default;

    // Completes once the printer has the bytes; throws PrintFailure when they could not be
    // delivered.
    virtual QCoro::Task<void> send(QByteArray bytes) = 0;
};

} // namespace corvanta
