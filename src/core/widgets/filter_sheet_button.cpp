/*
 * Paints an ordinary push button and, while it is marked, a dot in the top corner at the end of
 * the reading direction. setMarked repaints only when the mark changes.
 */
#include "core/widgets/filter_sheet_button.h"

#include <QPainter>

namespace corvanta {

namespace {

constexpr int kButtonSize = 44;
constexpr int kDotSize = 8;
constexpr int kDotInset = 5;

} // namespace

FilterSheetButton::FilterSheetButton(const QIcon &icon, const QColor &dotColour, QWidget *parent)
    : QPushButton(icon, QString(), parent)
    , _dotColour(dotColour)
{
    setProperty("variant", QStringLiteral("outlined"));
    setFixedSize(kButtonSize, kButtonSize);
    setCursor(Qt::PointingHandCursor);
}

void FilterSheetButton::setMarked(bool marked)
{
    if (_marked == marked)
        return;
    _marked = marked;
    update();
}

void FilterSheetButton::paintEvent(QPaintEvent *event)
{
    // The button goes first so that the dot lies over it.
    QPushButton::paintEvent(event);
    if (!_marked)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_dotColour);
    // Left to right the dot starts at 44 - 5 - 8 = 31 and ends 5 before the edge; right to left it
    // starts at 5.
    const int x = layoutDirection() == Qt::RightToLeft ? kDotInset : width() - kDotInset - kDotSize;
    painter.drawEllipse(x, kDotInset, kDotSize, kDotSize);
}

} // namespace corvanta
