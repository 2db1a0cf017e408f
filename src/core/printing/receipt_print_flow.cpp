/*
 * Sends a receipt to the default receipt printer, or through the system dialog when no default is
 * set, and tells the caller which route was taken. The default profile is read first and decides
 * the route. An exception while printing to that profile is caught and turned into a result,
 * whereas the dialog path lies outside the try block.
 */
#include "core/printing/receipt_print_flow.h"

#include "core/app_context.h"
#include "core/observability/error_reporter.h"
#include "core/printing/print_service.h"
#include "core/printing/printable_receipt.h"
#include "core/printing/printer_prefs.h"

namespace corvanta {

QString toString(ReceiptPrintRoute route)
{
    switch (route) {
    case ReceiptPrintRoute::direct:
        return QStringLiteral("ReceiptPrintRoute.direct");
    case ReceiptPrintRoute::directFailed:
        return QStringLiteral("ReceiptPrintRoute.directFailed");
    case ReceiptPrintRoute::systemDialog:
        break;
    }
    return QStringLiteral("ReceiptPrintRoute.systemDialog");
}

QCoro::Task<ReceiptPrintResult> printReceiptSmart(const AppContext &context, ReceiptData data,
                                                  QString languageCode, bool openDrawer)
{
    const std::optional<PrinterProfile> profile =
        context.printerPrefs->defaultPrinter(PrinterRole::receipt);
    if (!profile) {
        co_await printReceipt(context, data, languageCode);
        co_return ReceiptPrintResult{ReceiptPrintRoute::systemDialog, std::nullopt, std::nullopt};
    }
    std::optional<PrintFailure> failure;
    try {
        co_await context.printService->printReceiptTo(*profile, data, languageCode, openDrawer);
    } catch (const PrintFailure &printFailure) {
        // Reporting belongs inside the handler, because std::current_exception is empty once the
        // handler is left. The copy in failure carries the details past it.
        ErrorReporter::report(std::current_exception(), QStringLiteral("printReceiptSmart"));
        failure = printFailure;
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("printReceiptSmart"));
        failure = PrintFailure(PrintFailureCode::unknown);
    }
    if (failure)
        co_return ReceiptPrintResult{ReceiptPrintRoute::directFailed, profile, failure};
    co_return ReceiptPrintResult{ReceiptPrintRoute::direct, profile, std::nullopt};
}

} // namespace corvanta
