#pragma once

#include "core/platform/system_printing.h"
#include "core/printing/printer_profile.h"
#include "core/printing/receipt_raster.h"

#include <QByteArray>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvanta {

struct AppContext;
class MonoBitmap;
class RawPrinterTransport;

// The one door to the printers: turns receipts and labels into the command language of the
// profile's printer and hands the bytes to the profile's transport, or a PDF to the system's
// print service for system printers. Every printing error comes out as PrintFailure.
class PrintService
{
public:
    using TransportFactory =
        std::function<std::unique_ptr<RawPrinterTransport>(const PrinterProfile &profile)>;
    using ReceiptRenderer = std::function<ReceiptRaster(
        const ReceiptData &data, const QString &languageCode, int targetDots)>;

    explicit PrintService(const AppContext &context);
    ~PrintService();

    // Replaceable, so that tests can print without printers; set to the real ones at first.
    TransportFactory transportFor;
    ReceiptRenderer renderRaster;

    QCoro::Task<> printReceiptTo(PrinterProfile profile, ReceiptData data, QString languageCode,
                                 bool openDrawer = false);
    QCoro::Task<> printLabelTo(PrinterProfile profile, QString barcode, QString name,
                               std::optional<QString> priceText = std::nullopt,
                               std::optional<QString> shopName = std::nullopt);
    // A test label on label printers, a short test receipt (without opening the drawer) on
    // receipt printers.
    QCoro::Task<> printTestTo(PrinterProfile profile, QString languageCode);

    std::unique_ptr<RawPrinterTransport> defaultTransport(const PrinterProfile &profile) const;

    static QByteArray buildReceiptJob(const PrinterProfile &profile, const MonoBitmap &bitmap,
                                      bool openDrawer);
    static QByteArray buildLabelJob(const PrinterProfile &profile, const MonoBitmap &bitmap);

    // The width in printer dots that a receipt is drawn at on this printer.
    static int receiptDots(const PrinterProfile &profile);

private:
    QCoro::Task<> printPdfToSystem(PrinterProfile profile, PdfLayout layout, QString jobName);

    const AppContext &_context;
};

} // namespace corvanta
