/*
 * Draws a value and its unit as one line that shrinks to fit the width. sizeHint() measures the
 * line at full size, scale() compares that with the actual width, and paintEvent() applies the
 * factor to the whole drawing. The setters return early when nothing changed; a new value or unit
 * also renews the accessible name and the layout's measurements, while a colour only repaints.
 */
#include "core/widgets/stat_figure.h"

#include "core/theme/app_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace corvanta {

StatFigure::StatFigure(const QString &value, int pixelSize, QColor colour,
                       std::optional<QString> unit, QWidget *parent)
    : QWidget(parent)
    , _value(value)
    , _pixelSize(pixelSize)
    , _colour(colour)
    , _unit(std::move(unit))
{
    setObjectName(QStringLiteral("statFigure"));
    nameForReaders();
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatFigure::setValue(const QString &value)
{
    if (value == _value)
        return;
    _value = value;
    nameForReaders();
    updateGeometry();
    update();
}

void StatFigure::setColour(QColor colour)
{
    if (colour == _colour)
        return;
    _colour = colour;
    update();
}

void StatFigure::setUnit(const std::optional<QString> &unit)
{
    if (unit == _unit)
        return;
    _unit = unit;
    nameForReaders();
    updateGeometry();
    update();
}

void StatFigure::nameForReaders()
{
    setAccessibleName(_unit ? _value + QLatin1Char(' ') + *_unit : _value);
}

QFont StatFigure::valueFont() const
{
    return AppFonts::textFont(_pixelSize, QFont::ExtraBold);
}

// Eleven twentieths of the value's size, but at least 10 pixels: 28 gives 15, while 15 would give
// 8 and is raised to 10.
QFont StatFigure::unitFont() const
{
    return AppFonts::textFont(std::max(10, _pixelSize * 11 / 20), QFont::DemiBold);
}

QString StatFigure::unitText() const
{
    return _unit ? QLatin1Char(' ') + *_unit : QString();
}

QSize StatFigure::sizeHint() const
{
    const QFontMetricsF value(valueFont());
    const QFontMetricsF unit(unitFont());
    const double width = value.horizontalAdvance(_value) + unit.horizontalAdvance(unitText());
    return {int(std::ceil(width)), int(std::ceil(value.height()))};
}

// A minimum width of 0 lets a layout squeeze the figure below its natural width, where scale()
// takes over; the height stays that of the unscaled line.
QSize StatFigure::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

// A natural width of 200 in a room of 150 gives 0.75. The factor never exceeds 1, so spare room
// does not enlarge the figure.
double StatFigure::scale() const
{
    const int natural = sizeHint().width();
    return natural > width() && natural > 0 ? double(width()) / natural : 1.0;
}

void StatFigure::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double factor = scale();
    const QSize natural = sizeHint();
    // In right-to-left layouts the origin moves to the right edge and, once scaled, back by the
    // natural width. At 150 wide with a natural 200, that is 150 - 200 * 0.75 = 0, so the line
    // fills the room exactly.
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // Scaled about the start edge and centred in the height.
    painter.translate(rtl ? width() : 0, (height() - natural.height() * factor) / 2);
    painter.scale(factor, factor);
    if (rtl)
        painter.translate(-natural.width(), 0);

    const QFontMetricsF valueMetrics(valueFont());
    // Value and unit share the value's baseline, so the smaller unit stands on the same line
    // instead of being centred.
    const double baseline = valueMetrics.ascent();
    const double valueWidth = valueMetrics.horizontalAdvance(_value);
    const double unitWidth = QFontMetricsF(unitFont()).horizontalAdvance(unitText());
    // In right-to-left text the unit still follows the value in reading order.
    const double valueX = rtl ? unitWidth : 0;
    const double unitX = rtl ? 0 : valueWidth;
    painter.setPen(_colour);
    painter.setFont(valueFont());
    painter.drawText(QPointF(valueX, baseline), _value);
    if (_unit) {
        QColor lighter = _colour;
        lighter.setAlphaF(0.6);
        painter.setPen(lighter);
        painter.setFont(unitFont());
        // The separating space changes sides with the unit so that it stays between unit and
        // value; the measured width is the same.
        painter.drawText(QPointF(unitX, baseline), rtl ? *_unit + QLatin1Char(' ') : unitText());
    }
}

} // namespace corvanta
