#pragma once

#include "core/platform/system_printing.h"

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QStringList>

#include <optional>

namespace corvanta {

// What a price sticker shows. The price is already formatted; an empty shop name leaves its line
// out.
struct StickerContent
{
    QString productName;
    QString barcode;
    QString priceText;
    QString shopName;
};

// A sticker is 2 × 1 inches.
inline constexpr QSizeF kStickerSizePt{144, 72};

// The sticker's own page, without margins.
PdfPageFormat stickerPageFormat();

// A sheet to cut stickers from (A4, Letter …) rather than label stock or a roll: at least
// 3.6 × 2.5 inches and of bounded height.
bool isCutSheet(const PdfPageFormat &format);

// The product name as the sticker prints it: upper case, the first 15 characters and "..." when
// longer than 18.
QString stickerTitle(const QString &productName);

// Lays the sticker out on the page a printer or the print dialog asks for: on a cut sheet one
// sticker centred with a thin cut outline, otherwise a page that is the sticker itself. Texts use
// `families` in order (the default face, then the faces of the scripts the texts need). Throws
// std::invalid_argument when no symbology can carry the barcode.
PdfLayout stickerPdfLayout(const StickerContent &content, const QStringList &families);

// The one-page PDF of the layout, on `sheet` when given, else on the sticker's own page.
QByteArray writeStickerPdf(const PdfLayout &layout,
                           const std::optional<PdfPageFormat> &sheet = std::nullopt);

// The sticker's own page drawn at 300 dots per inch (600 × 300).
QImage renderStickerPicture(const StickerContent &content, const QStringList &families);

} // namespace corvanta
