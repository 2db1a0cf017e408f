#pragma once

#include "core/printing/receipt_composer.h"
#include "core/printing/receipt_data.h"

#include <QCoroTask>

namespace corvanta {

struct AppContext;

// The application's current translations and the shop's active currency.
ReceiptWording receiptWording(const AppContext &context);

// Opens the system print dialog with the receipt; completes when the dialog is done. Without a
// system printing facility it fails with PrintFailure (unavailable).
QCoro::Task<> printReceipt(const AppContext &context, ReceiptData data, QString languageCode);

} // namespace corvanta
