#include "core/printing/code128.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

namespace corvanta {

std::optional<QList<bool>> code128Modules(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Code 128 carries ASCII alone; the writer would read U+00F1 to U+00F4 as its function codes
    // FNC1 to FNC4, so that "año1" printed would scan as "ao1".
    for (const QChar character : text) {
        if (character.unicode() > 0x7F)
            return std::nullopt;
    }
    ZXing::BitMatrix matrix;
    try {
        // Width 0 asks for one pixel per module; the caller scales the bars itself.
        matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128)
                     .setMargin(0)
                     .encode(text.toStdWString(), 0, 1);
    } catch (const std::invalid_argument &) {
        return std::nullopt; // characters outside Code 128, or a text too long for it
    }
    QList<bool> modules;
    modules.reserve(matrix.width());
    for (int x = 0; x < matrix.width(); ++x)
        modules.append(matrix.get(x, 0));
    return modules;
}

} // namespace corvanta
