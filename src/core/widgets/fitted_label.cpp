/*
 * Two ways to make a line of text fit: fittedFont() lowers the font's pixel size, while
 * FittedLabel keeps its font and shrinks the drawing. Both textScale() and paintEvent() take the
 * font from drawnFont(), so the text is measured in the face it is drawn in. The scale is worked
 * out anew at each paint and kept nowhere.
 */
#include "core/widgets/fitted_label.h"

#include "core/theme/app_fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace corvanta {

QFont fittedFont(QFont font, const QString &text, int width, int smallest)
{
    // A font sized in points reports a pixel size of -1, so the resolved size is needed for the
    // loop to count down from.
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

void FittedLabel::setTabularFigures(bool tabular)
{
    _tabular = tabular;
    update();
}

QFont FittedLabel::drawnFont() const
{
    QFont drawn = font();
    if (_tabular)
        drawn.setFamilies(AppFonts::textFamilies());
    return drawn;
}

qreal FittedLabel::textScale() const
{
    const int advance = QFontMetrics(drawnFont()).horizontalAdvance(text());
    const int width = contentsRect().width();
    // Text 200 px long in a width of 150 gives 0.75. No width left gives 0, which paintEvent()
    // must leave out before it divides by the scale.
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
    painter.setFont(drawnFont());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(QRectF(box.topLeft() / scale, box.size() / scale),
                     int(QStyle::visualAlignment(layoutDirection(), alignment())), text());
}

} // namespace corvanta
