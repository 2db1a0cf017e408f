#pragma once

#include "core/printing/print_failure.h"
#include "core/printing/printer_profile.h"
#include "core/printing/receipt_data.h"

#include <QCoroTask>

#include <optional>

namespace corvanta {

struct AppContext;

// How printing a receipt ended.
enum class ReceiptPrintRoute {
    direct,       // sent to the default receipt printer
    directFailed, // the default receipt printer failed
    systemDialog, // no default receipt printer: the system print dialog was used
};

// "ReceiptPrintRoute." + the route's name.
QString toString(ReceiptPrintRoute route);

struct ReceiptPrintResult
{
    ReceiptPrintRoute route = ReceiptPrintRoute::systemDialog;
    std::optional<PrinterProfile> profile; // the printer used; nothing for the system dialog
    std::optional<PrintFailure> failure;   // only for directFailed
};

// Prints on the default receipt printer, or through the system print dialog when there is none.
// A failing printer never throws: it comes back as directFailed with the failure and the
// profile, so that the screen can name the printer and offer the system dialog. Errors of the
// preferences and of the system print dialog pass to the caller.
QCoro::Task<ReceiptPrintResult> printReceiptSmart(const AppContext &context, ReceiptData data,
                                                  QString languageCode, bool openDrawer = false);

} // namespace corvanta
