/*
 * Draws one icon-font glyph, either live in a widget or once into a QIcon, with drawGlyph() shared
 * by both. The setters store the new state and ask for a repaint; sizeHint() gives the square that
 * paintEvent() centres in the widget.
 */
#include "core/widgets/icon_view.h"

#include "core/theme/app_fonts.h"
#include "core/widgets/painted_icon.h"

#include <QPainter>

namespace corvanta {

namespace {

void drawGlyph(QPainter &painter, const QRect &box, char16_t glyph, int pixelSize, QColor colour)
{
    painter.setFont(AppFonts::iconFont(pixelSize));
    painter.setPen(colour);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(glyph)));
}

} // namespace

// Only this constructor sets a colour. The other leaves it empty, which colour() reads as "follow
// the palette".
IconView::IconView(char16_t glyph, int pixelSize, QColor colour, QWidget *parent)
    : IconView(glyph, pixelSize, parent)
{
    _colour = colour;
}

IconView::IconView(char16_t glyph, int pixelSize, QWidget *parent)
    : QWidget(parent)
    , _glyph(glyph)
    , _pixelSize(pixelSize)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QColor IconView::colour() const
{
    // Looked up at each call, so a palette change shows at the next paint without a copy to
    // refresh.
    return _colour.value_or(palette().color(QPalette::WindowText));
}

QIcon IconView::toIcon(char16_t glyph, int pixelSize, QColor colour)
{
    return paintedIcon(pixelSize, [glyph, pixelSize, colour](QPainter &painter, const QRect &box) {
        drawGlyph(painter, box, glyph, pixelSize, colour);
    });
}

void IconView::setGlyph(char16_t glyph)
{
    if (glyph == _glyph)
        return;
    _glyph = glyph;
    update();
}

void IconView::setColour(QColor colour)
{
    _colour = colour;
    update();
}

void IconView::setBadge(const Badge &badge)
{
    _badge = badge;
    // The badge can change the size hint, so the surrounding layout has to ask again.
    updateGeometry();
    update();
}

QSize IconView::sizeHint() const
{
    // A 16 px glyph on a 24 px badge takes 24; a badge smaller than its glyph does not shrink the
    // widget below the glyph.
    const int side = _badge ? std::max(_badge->size, _pixelSize) : _pixelSize;
    return {side, side};
}

void IconView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QSize side = sizeHint();
    const QRect box(QPoint((width() - side.width()) / 2, (height() - side.height()) / 2), side);
    if (_badge) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(_badge->fill);
        painter.drawRoundedRect(box, _badge->cornerRadius, _badge->cornerRadius);
    }
    drawGlyph(painter, box, _glyph, _pixelSize, colour());
}

} // namespace corvanta
