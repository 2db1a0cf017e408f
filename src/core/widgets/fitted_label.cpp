#include "core/widgets/fitted_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace corvanta {

QFont fittedFont(QFont font, const QString &text, int width, int smallest)
{
    if (font.pixelSize() <= 0)
        font.setPixelSize(QFontInfo(font).pixelSize());
    while (font.pixelSize() > smallest && QFontMetrics(font).horizontalAdvance(text) > width)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

QSize FittedLabel::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

qreal FittedLabel::textScale() const
{
    const int advance = fontMetrics().horizontalAdvance(text());
    const int width = contentsRect().width();
    return advance > width && advance > 0 ? qreal(std::max(width, 0)) / advance : 1.0;
}

void FittedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const qreal scale = textScale();
    if (scale <= 0)
        return;
    // The box in the scaled drawing is as wide as the text, so only the vertical place follows
    // the alignment once the text is scaled down.
    const QRectF box = contentsRect();
    painter.scale(scale, scale);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRectF(box.topLeft() / scale, box.size() / scale),
                     int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
}

} // namespace corvanta
