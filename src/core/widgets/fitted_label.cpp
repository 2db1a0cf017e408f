#include "core/widgets/fitted_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace corvanta {

QFont fittedFont(QFont font, const QString &text, int width, int smallest)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect box = contentsRect();
    painter.setFont(fittedFont(font(), text(), box.width()));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(box, int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
}

} // namespace corvanta
