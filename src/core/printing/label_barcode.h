#pragma once

#include <QList>
#include <QString>

class QFont;
class QPainter;
class QRectF;

namespace corvanta {

// A barcode as a row of equal modules (true is a bar) with the human-readable text pieces that go
// below it, each centred under a span of modules.
struct LabelBarcode
{
    struct TextPiece
    {
        QString text;
        int firstModule = 0;
        int moduleCount = 0;
    };

    QList<bool> modules;
    QList<TextPiece> texts;
};

// 12 digits, or 13 whose last is the EAN-13 check digit of the others.
bool isEan13Text(const QString &barcode);

// EAN-13 when the text allows, otherwise Code 128. Throws std::invalid_argument for a text that
// neither can carry (any character outside ASCII among them).
LabelBarcode encodeLabelBarcode(const QString &barcode);

// The bars fill `area` in width; the text, `font`'s size high, sits 2 dots below them at the
// bottom of the area.
void drawLabelBarcode(QPainter &painter, const LabelBarcode &barcode, const QFont &font,
                      const QRectF &area);
// The same for a font sized in pixels, whose text is `textHeight` painter units high.
void drawLabelBarcode(QPainter &painter, const LabelBarcode &barcode, const QFont &font,
                      const QRectF &area, double textHeight);

} // namespace corvanta
