/*
 * Prints a receipt through the system's print dialog and gathers the translations and currency
 * that receipt layouts are worded with.
 */
#include "core/printing/printable_receipt.h"

#include "core/app_context.h"
#include "core/platform/system_printing.h"
#include "core/printing/print_failure.h"
#include "core/printing/receipt_pdf.h"
#include "core/shop/money_format.h"

namespace corvanta {

ReceiptWording receiptWording(const AppContext &context)
{
    // Both pointers are followed unchecked, so the context needs its translator and format set
    // before a receipt is laid out.
    return {*context.translator, context.format->currency};
}

QCoro::Task<> printReceipt(const AppContext &context, ReceiptData data, QString languageCode)
{
    // Checked before any layout work. In a coroutine the exception reaches the caller when the
    // task is awaited.
    SystemPrinting *printing = context.systemPrinting;
    if (!printing)
        throw PrintFailure(PrintFailureCode::unavailable, QStringLiteral("no system printing"));
    PdfLayout layout = buildReceiptPdfLayout(data, languageCode, receiptWording(context));
    QString jobName = receiptJobName(data);
    co_await printing->printWithDialog(std::move(jobName), std::move(layout));
}

} // namespace corvanta
