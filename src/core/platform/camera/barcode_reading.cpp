/*
 * Finds product codes in a picture by handing its brightness bytes to ZXing and translating what
 * comes back. A null picture gives an empty list, as does one where no accepted format is read.
 */
#include "core/platform/camera/barcode_reading.h"

// Values as UTF-8, the form the decoder moves to.
#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

namespace corvanta {

namespace {

std::optional<BarcodeFormat> formatOf(ZXing::BarcodeFormat format)
{
    switch (format) {
    case ZXing::BarcodeFormat::EAN13:
        return BarcodeFormat::ean13;
    case ZXing::BarcodeFormat::EAN8:
        return BarcodeFormat::ean8;
    case ZXing::BarcodeFormat::UPCA:
        return BarcodeFormat::upcA;
    case ZXing::BarcodeFormat::UPCE:
        return BarcodeFormat::upcE;
    case ZXing::BarcodeFormat::Code128:
        return BarcodeFormat::code128;
    case ZXing::BarcodeFormat::Code39:
        return BarcodeFormat::code39;
    case ZXing::BarcodeFormat::Code93:
        return BarcodeFormat::code93;
    default:
        return std::nullopt;
    }
}

// The hints are built on the first call and shared after that; initialising a function-local
// static is thread-safe, so several workers may call this at once.
const ZXing::DecodeHints &scannerHints()
{
    static const ZXing::DecodeHints hints = [] {
        ZXing::DecodeHints made;
        // These formats have to match the cases in formatOf: one added only here would be decoded
        // and then dropped.
        made.setFormats(ZXing::BarcodeFormat::EAN13 | ZXing::BarcodeFormat::EAN8 |
                        ZXing::BarcodeFormat::UPCA | ZXing::BarcodeFormat::UPCE |
                        ZXing::BarcodeFormat::Code128 | ZXing::BarcodeFormat::Code39 |
                        ZXing::BarcodeFormat::Code93);
        made.setTryHarder(true);
        made.setTryRotate(true);
        // One symbol at most is decoded, so the returned list holds no more than one code.
        made.setMaxNumberOfSymbols(1);
        return made;
    }();
    return hints;
}

} // namespace

QList<SeenBarcode> readBarcodes(const QImage &luminance)
{
    if (luminance.isNull())
        return {};
    const QImage luma = luminance.format() == QImage::Format_Grayscale8
                            ? luminance
                            : luminance.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the bytes of luma, which has to outlive the decoding. The row length is
    // passed because rows can be padded: an image QImage allocates at width 641 has rows of 644
    // bytes.
    const ZXing::ImageView view(luma.constBits(), luma.width(), luma.height(),
                                ZXing::ImageFormat::Lum, int(luma.bytesPerLine()));
    QList<SeenBarcode> seen;
    for (const ZXing::Result &result : ZXing::ReadBarcodes(view, scannerHints())) {
        const std::optional<BarcodeFormat> format = formatOf(result.format());
        if (!result.isValid() || !format)
            continue;
        const std::string text = result.text();
        seen.append({*format, text.empty() ? std::nullopt
                                           : std::optional<QString>(QString::fromStdString(text))});
    }
    return seen;
}

} // namespace corvanta
