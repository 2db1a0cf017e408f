#include "core/platform/qt_system_printing.h"

#include <QPrinterInfo>

namespace corvanta {

QList<SystemPrinter> QtSystemPrinting::printers() const
{
    QList<SystemPrinter> result;
    for (const QPrinterInfo &printer : QPrinterInfo::availablePrinters()) {
        const QString description = printer.description();
        result.append(
            {printer.printerName(), description.isEmpty() ? printer.printerName() : description});
    }
    return result;
}

} // namespace corvanta
