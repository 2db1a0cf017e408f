#pragma once

#include "core/printing/mono_bitmap.h"

#include <QFont>
#include <QString>

#include <optional>

namespace corvanta {

// Text sizes in dots, from the label's height.
struct LabelTextSizes
{
    double main = 0;
    double shop = 0;
    double barcode = 0;
};

LabelTextSizes labelTextSizes(int heightDots);

// The font of a label's texts, in the bundled print faces (PrintFonts).
QFont labelFont(double pointSize, QFont::Weight weight);

// The product name as a label prints it: upper case, cut to 22 characters and "..." when longer
// than 25.
QString labelTitle(const QString &name);

// A sticker of `widthMm` × `heightMm` at 8 dots per millimetre: the shop's name on top, the
// product's name with its price below it, and the barcode filling the rest, as EAN-13 when the
// text allows, otherwise Code 128. Throws std::invalid_argument for a label without dots and for a
// barcode text that Code 128 cannot carry.
MonoBitmap renderLabelBitmap(const QString &barcode, const QString &name,
                             const std::optional<QString> &priceText,
                             const std::optional<QString> &shopName, int widthMm, int heightMm);

} // namespace corvanta
