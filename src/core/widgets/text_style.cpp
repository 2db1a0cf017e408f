/*
 * Changes copies of the label's own font and palette and sets them back, so the font family and
 * the other palette colours stay.
 */
#include "core/widgets/text_style.h"

#include <QLabel>

namespace corvanta {

void TextStyle::applyTo(QLabel *label) const
{
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace corvanta
