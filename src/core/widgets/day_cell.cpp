/*
 * Paints one calendar day as a button: an optional band at the back, a circle over it and the
 * number on top. The constructor fixes the date and the text, setLook stores a new state and
 * schedules a repaint, and paintEvent works out the rest from that state, the enabled and focus
 * flags and the layout direction.
 */
#include "core/widgets/day_cell.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"

#include <QPainter>

namespace corvanta {

DayCell::DayCell(QDate day, const QString &number, QWidget *parent)
    : QAbstractButton(parent)
    , _day(day)
{
    setObjectName(QStringLiteral("calendarDay%1").arg(day.day()));
    setText(number);
    setAccessibleName(day.toString(Qt::ISODate));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(40);
    setFocusPolicy(Qt::TabFocus);
}

void DayCell::setLook(const Look &look)
{
    _look = look;
    update();
}

void DayCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    // The circle is 4 smaller than the shorter side: a cell 60 wide and 40 high gets a circle of
    // 36 with 2 free above and below.
    const qreal side = std::min(area.width(), area.height()) - 4;
    const QRectF circle(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const QRectF bandRow(area.left(), circle.top(), area.width(), circle.height());

    // "end" and "start" halves are in reading order, so they mirror in right-to-left text.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    QRectF band;
    switch (_look.band) {
    case Band::whole:
        band = bandRow;
        break;
    case Band::endHalf:
        // With a width of 60 this half runs from 30 to 60 in left-to-right layout and from 0 to 30
        // in right-to-left.
        band = QRectF(rtl ? bandRow.left() : area.center().x(), bandRow.top(), bandRow.width() / 2,
                      bandRow.height());
        break;
    case Band::startHalf:
        band = QRectF(rtl ? area.center().x() : bandRow.left(), bandRow.top(), bandRow.width() / 2,
                      bandRow.height());
        break;
    case Band::none:
        break;
    }
    // Band::none leaves the rectangle at its default zero size, which isNull() reports.
    if (!band.isNull())
        painter.fillRect(band, QColor(AppColors::primaryContainer));

    QColor ink(AppColors::text);
    QFont font = AppFonts::textFont(14, QFont::Medium);
    // An endpoint wins over today, so a chosen today shows the filled circle without the outline.
    if (_look.endpoint) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(AppColors::primary));
        painter.drawEllipse(circle);
        ink = Qt::white;
        font.setWeight(QFont::Bold);
    } else if (_look.today) {
        painter.setPen(QPen(QColor(AppColors::primary), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
        font.setWeight(QFont::Bold);
    }
    if (!isEnabled())
        ink.setAlphaF(0.3);
    // An endpoint gets no focus ring, as dots in the primary colour would not show on its primary
    // fill.
    if (hasFocus() && !_look.endpoint) {
        painter.setPen(QPen(QColor(AppColors::primary), 1, Qt::DotLine));
        painter.drawEllipse(circle.adjusted(2, 2, -2, -2));
    }
    painter.setPen(ink);
    painter.setFont(font);
    painter.drawText(area, Qt::AlignCenter, text());
}

} // namespace corvanta
