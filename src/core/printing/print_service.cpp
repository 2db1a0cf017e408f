/*
 * Carries out receipt, label and test prints. A receipt for a system printer is laid out as a PDF
 * and given to the system's print service; for other printers it is drawn as a raster, turned into
 * a monochrome bitmap, encoded as ESC/POS and sent through a transport made for that job. Labels
 * use the TSPL encoder and then the same transport path, while test prints build sample data and
 * call the other two. The job builders are static and work from their arguments alone.
 */
#include "core/printing/print_service.h"

#include "core/app_context.h"
#include "core/platform/clock.h"
#include "core/printing/bluetooth_printing.h"
#include "core/printing/escpos_encoder.h"
#include "core/printing/label_renderer.h"
#include "core/printing/mono_bitmap.h"
#include "core/printing/network_transport.h"
#include "core/printing/print_failure.h"
#include "core/printing/printable_receipt.h"
#include "core/printing/printer_transport.h"
#include "core/printing/receipt_pdf.h"
#include "core/printing/tspl_encoder.h"
#include "core/printing/usb_printing.h"

#include <QDateTime>

#include <chrono>
#include <limits>
#include <stdexcept>

namespace corvanta {

namespace {

// A point is 1/72 inch and an inch 25.4 mm, so 5 / 25.4 * 72 = 14.173.
constexpr qreal kSystemReceiptMarginPt = 14.173228346456694; // 5 mm

// A page of the system receipt printers: an 80 mm roll of unbounded length.
PdfPageFormat systemReceiptRoll()
{
    const qreal margin = kSystemReceiptMarginPt;
    return {kReceiptRollWidthPt, std::numeric_limits<qreal>::infinity(),
            QMarginsF(margin, margin, margin, margin)};
}

ReceiptData testReceipt(Instant now)
{
    const qint64 millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    ReceiptData data;
    // The last five digits of the millisecond time, without padding: 1700000012345 gives
    // TEST-12345 and 1700000000042 gives TEST-42. Numbers can repeat after 100 seconds.
    data.receiptNumber = QStringLiteral("TEST-") + QString::number(millis % 100000);
    data.shopName = QStringLiteral("Corvanta");
    data.items = {{QStringLiteral("Test item"), 1, 10, std::nullopt}};
    data.subtotal = 10;
    data.total = 10;
    data.paymentMethod = QStringLiteral("CASH");
    data.dateText = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime().toString(
        QStringLiteral("yyyy-MM-dd HH:mm"));
    return data;
}

} // namespace

// The default hooks hold `this` and a reference to the context, so the context must outlive the
// service, and a copied service would still call the first one's defaultTransport. The wording is
// fetched anew for each receipt, so a change of currency shows on the next print.
PrintService::PrintService(const AppContext &context)
    : transportFor([this](const PrinterProfile &profile) { return defaultTransport(profile); })
    , renderRaster([&context](const ReceiptData &data, const QString &languageCode, int dots) {
        return renderReceiptRaster(data, languageCode, dots, receiptWording(context));
    })
    , _context(context)
{}

PrintService::~PrintService() = default;

// Labels count 8 dots per millimetre, so 40 mm gives 320. Receipts know two widths only: up to 58
// mm gives 384 dots and anything wider 576, so 80 mm paper is drawn at 576 and not at 640.
int PrintService::receiptDots(const PrinterProfile &profile)
{
    if (profile.role == PrinterRole::label)
        return profile.paperWidthMm * 8;
    return profile.paperWidthMm > 58 ? 576 : 384;
}

QCoro::Task<> PrintService::printReceiptTo(PrinterProfile profile, ReceiptData data,
                                           QString languageCode, bool openDrawer)
{
    // System printers leave here, before any raster is drawn. The drawer request and the profile's
    // feed and cut settings have no effect on this path.
    if (profile.transport == PrinterTransportType::system) {
        PdfLayout layout = buildReceiptPdfLayout(data, languageCode, receiptWording(_context));
        QString jobName = receiptJobName(data);
        co_await printPdfToSystem(profile, std::move(layout), std::move(jobName));
        co_return;
    }
    const ReceiptRaster raster = renderRaster(data, languageCode, receiptDots(profile));
    const MonoBitmap bitmap = MonoBitmap::fromRgba(raster.rgba, raster.width, raster.height);
    const QByteArray job = buildReceiptJob(profile, bitmap, openDrawer);
    // Made only once the job is complete, so a failure while drawing or encoding comes before any
    // connection. The coroutine owns the transport until the send is over.
    const std::unique_ptr<RawPrinterTransport> transport = transportFor(profile);
    co_await transport->send(job);
}

QCoro::Task<> PrintService::printLabelTo(PrinterProfile profile, QString barcode, QString name,
                                         std::optional<QString> priceText,
                                         std::optional<QString> shopName)
{
    QByteArray job;
    // Covers drawing and encoding alone; errors from making the transport or sending pass through
    // unchanged.
    try {
        const MonoBitmap bitmap = renderLabelBitmap(barcode, name, priceText, shopName,
                                                    profile.paperWidthMm, profile.labelHeightMm);
        job = buildLabelJob(profile, bitmap);
    } catch (const std::invalid_argument &error) {
        // A label too small for its texts and bars, or a code no symbology carries.
        throw PrintFailure(PrintFailureCode::invalidProfile, QString::fromUtf8(error.what()));
    }
    const std::unique_ptr<RawPrinterTransport> transport = transportFor(profile);
    co_await transport->send(job);
}

QCoro::Task<> PrintService::printTestTo(PrinterProfile profile, QString languageCode)
{
    if (profile.role == PrinterRole::label) {
        // The last digit is the EAN-13 check digit of the twelve before it: 2 * 1 + 1 * 3 = 5, and
        // 10 - 5 = 5. Changing another digit means working it out again.
        QString barcode = QStringLiteral("2000000000015");
        QString name = QStringLiteral("Corvanta");
        co_await printLabelTo(profile, std::move(barcode), std::move(name));
        co_return;
    }
    // Time comes from the context's clock, so a fixed clock gives a fixed receipt number.
    ReceiptData receipt = testReceipt(_context.clock->now());
    co_await printReceiptTo(profile, std::move(receipt), languageCode);
}

std::unique_ptr<RawPrinterTransport>
PrintService::defaultTransport(const PrinterProfile &profile) const
{
    switch (profile.transport) {
    case PrinterTransportType::network: {
        // Parsed for each job, so a malformed address fails as invalidProfile before a socket is
        // opened.
        const std::optional<NetworkAddress> address = parseNetworkAddress(profile.address);
        if (!address)
            throw PrintFailure(PrintFailureCode::invalidProfile,
                               QStringLiteral("bad address ") + profile.address);
        return std::make_unique<NetworkPrinterTransport>(address->host, address->port);
    }
    case PrinterTransportType::bluetooth:
        if (!_context.bluetoothPrinting)
            throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no bluetooth"));
        return std::make_unique<BluetoothPrinterTransport>(profile.address,
                                                           *_context.bluetoothPrinting);
    case PrinterTransportType::usb:
        return std::make_unique<UsbPrinterTransport>(profile.address,
                                                     UsbPrinting(_context.usbPrinter));
    // Receipts for system printers never get this far, but a label sent to a system profile does,
    // and fails with the error below.
    case PrinterTransportType::system:
        break;
    }
    throw PrintFailure(PrintFailureCode::invalidProfile,
                       QStringLiteral("system transport has no raw pipe"));
}

QByteArray PrintService::buildReceiptJob(const PrinterProfile &profile, const MonoBitmap &bitmap,
                                         bool openDrawer)
{
    // The ESC/POS initialise command resets the printer's settings, so it must come before the
    // alignment. The drawer pulse needs both the caller's request and the profile's consent, and
    // goes ahead of the image so that the drawer need not wait for the paper. The feed precedes
    // the cut to move the last printed rows past the blade, as far as `feedLines` allows.
    EscPosEncoder encoder;
    encoder.init();
    encoder.alignLeft();
    if (openDrawer && profile.drawerKick)
        encoder.drawerPulse();
    encoder.raster(bitmap);
    encoder.feed(profile.feedLines);
    if (profile.autoCut)
        encoder.cutPartial();
    return encoder.build();
}

QByteArray PrintService::buildLabelJob(const PrinterProfile &profile, const MonoBitmap &bitmap)
{
    // The order matters in TSPL: the label size is set first, the image buffer is cleared before
    // the bitmap is placed in it, and the print command puts out what the buffer then holds.
    TsplEncoder encoder;
    encoder.setup(profile.paperWidthMm, profile.labelHeightMm);
    encoder.cls();
    encoder.bitmap(bitmap);
    encoder.print();
    return encoder.build();
}

QCoro::Task<> PrintService::printPdfToSystem(PrinterProfile profile, PdfLayout layout,
                                             QString jobName)
{
    SystemPrinting *printing = _context.systemPrinting;
    if (!printing)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no system printing"));
    SystemPrinter printer{profile.address, profile.name};
    const PdfPageFormat roll = systemReceiptRoll();
    const bool taken = co_await printing->printDirect(std::move(printer), std::move(jobName), roll,
                                                      std::move(layout));
    // Refusal arrives as a plain false; thrown here, it reaches callers in the same form as other
    // print failures.
    if (!taken)
        throw PrintFailure(PrintFailureCode::writeFailed, QStringLiteral("spooler refused"));
}

} // namespace corvanta
