#pragma once

#include "core/printing/receipt_data.h"
#include "core/printing/receipt_painter.h"

#include <QString>

namespace corvanta {

class Translator;

// What a receipt's fixed texts and amounts are written with: the interface's translations (in
// the application's current language) and the shop's active currency.
struct ReceiptWording
{
    const Translator &translator;
    QString currency;
};

// Lays the receipt out; the language code sets the direction (right to left for Arabic and
// Urdu) and the digits of the amounts (Bengali digits for "bn").
ReceiptPainter composeReceipt(const ReceiptData &data, const QString &languageCode,
                              const ReceiptWording &wording);

} // namespace corvanta
