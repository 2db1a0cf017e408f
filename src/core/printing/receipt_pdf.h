#pragma once

#include "core/platform/system_printing.h"
#include "core/printing/receipt_composer.h"

#include <QImage>
#include <QRectF>
#include <QSizeF>

namespace corvanta {

// 80 mm, the widest receipt page; also the width of the roll that system receipt printers get.
inline constexpr qreal kReceiptRollWidthPt = 226.7716535433071;

// Where the parts of a receipt page stand, in points from the page's top-left corner.
struct ReceiptPagePlacement
{
    QSizeF pageSize; // a roll is exactly as tall as the receipt
    QRectF topBand;
    QRectF picture;
    QRectF bottomBand;
};

// The receipt picture between two grey bands at the top centre of the page, scaled down (never
// up) to fit a sheet; on a roll, across the roll's width.
ReceiptPagePlacement receiptPagePlacement(QSize pictureSize, const PdfPageFormat &format);

// The print job's name: the receipt number, or "receipt" without one.
QString receiptJobName(const ReceiptData &data);

// Draws the receipt once at four times its size and returns the layout that places that one
// picture on whatever page format the printer or the dialog asks for.
PdfLayout buildReceiptPdfLayout(const ReceiptData &data, const QString &languageCode,
                                const ReceiptWording &wording);

} // namespace corvanta
