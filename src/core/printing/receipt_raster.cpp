/*
 * Paints a composed receipt into an RGBA image, either at a given scale or at one derived from a
 * target width in dots.
 */
#include "core/printing/receipt_raster.h"

#include <cmath>

namespace corvanta {

namespace {

QImage drawAt(const ReceiptPainter &receipt, QSize pixels, qreal scale)
{
    QImage image(pixels, QImage::Format_RGBA8888);
    // A new QImage holds undefined pixels, so it is cleared before the receipt is painted over it.
    image.fill(Qt::transparent);
    receipt.draw(image, scale);
    return image;
}

} // namespace

QImage rasteriseReceipt(const ReceiptPainter &receipt, qreal scale)
{
    const QSize pixels(int(std::ceil(receipt.width() * scale)),
                       int(std::ceil(receipt.height() * scale)));
    return drawAt(receipt, pixels, scale);
}

ReceiptRaster renderReceiptRaster(const ReceiptData &data, const QString &languageCode,
                                  int targetDots, const ReceiptWording &wording)
{
    const ReceiptPainter receipt = composeReceipt(data, languageCode, wording);
    // For a receipt 400 units wide, 576 dots give a scale of 1.44. A height of 100.5 units then
    // becomes 144.72, rounded up to 145 rows so that the last partial row is kept.
    const qreal scale = targetDots / receipt.width();
    const int height = int(std::ceil(receipt.height() * scale));
    const QImage image = drawAt(receipt, QSize(targetDots, height), scale);
    // Rows of RGBA8888 are 4-byte aligned, so the rows follow each other without padding.
    return {QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()),
            targetDots, height};
}

} // namespace corvanta
