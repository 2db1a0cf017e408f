#pragma once

#include "core/printing/receipt_composer.h"

#include <QByteArray>
#include <QImage>

namespace corvanta {

// A receipt drawn at a printer's width: 4 bytes per pixel (red, green, blue, alpha), rows top
// to bottom.
struct ReceiptRaster
{
    QByteArray rgba;
    int width = 0;
    int height = 0;
};

// The receipt scaled to `targetDots` pixels across; its height is the composed height at that
// scale, rounded up.
ReceiptRaster renderReceiptRaster(const ReceiptData &data, const QString &languageCode,
                                  int targetDots, const ReceiptWording &wording);

// The composed receipt drawn at `scale` pixels per drawing unit, both sizes rounded up. Outside
// the receipt's own area the picture stays transparent.
QImage rasteriseReceipt(const ReceiptPainter &receipt, qreal scale);

} // namespace corvanta
