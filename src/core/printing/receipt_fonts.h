#pragma once

#include "core/printing/receipt_painter.h"

#include <QFont>

namespace corvanta {

// Registers the receipt's monospace faces and the script faces that stand in for letters it
// lacks. A face that cannot be loaded is skipped: the toolkit then substitutes a system font.
void loadReceiptFonts();

qreal receiptFontSize(ReceiptTextStyle style);
qreal receiptLineHeight(ReceiptTextStyle style);
QFont receiptFont(ReceiptTextStyle style);

// The monospace face carries Arabic letters without their joining forms, so they would print
// apart; runs of Arabic letters take this font, which tries the Arabic faces first.
QFont receiptArabicFont(ReceiptTextStyle style);
bool isArabicLetter(QChar c);

// The advance of the digit "0" in the normal style: one of the receipt's columns.
qreal receiptDigitWidth();

} // namespace corvanta
