#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <optional>

namespace corvanta {

// The product-code formats the camera scanner asks for; nothing else is read.
enum class BarcodeFormat { ean13, ean8, upcA, upcE, code128, code39, code93 };

// One code seen in a frame: its format and its value as read (absent when the decoder had none).
struct SeenBarcode
{
    BarcodeFormat format = BarcodeFormat::code128;
    std::optional<QString> rawValue;

    bool operator==(const SeenBarcode &) const = default;
};

// The codes of the scanner's formats in one picture of brightness bytes
// (QImage::Format_Grayscale8; other formats are converted first), in the order the decoder found
// them. Slow on a camera frame: never on the UI thread.
QList<SeenBarcode> readBarcodes(const QImage &luminance);

} // namespace corvanta
