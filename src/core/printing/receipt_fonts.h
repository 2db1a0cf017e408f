#pragma once

#include "core/printing/receipt_painter.h"

#include <QFont>

namespace corvanta {

// The receipt's fonts draw with the bundled print faces (PrintFonts) only.
qreal receiptFontSize(ReceiptTextStyle style);
qreal receiptLineHeight(ReceiptTextStyle style);
QFont receiptFont(ReceiptTextStyle style);

// For runs of Arabic letters (PrintFonts::arabicFirstFamilies).
QFont receiptArabicFont(ReceiptTextStyle style);
bool isArabicLetter(QChar c);

// The advance of the digit "0" in the normal style: one of the receipt's columns.
qreal receiptDigitWidth();

} // namespace corvanta
