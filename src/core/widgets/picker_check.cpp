/*
 * Paints a fixed-size round mark in one of two states; setSelected changes the state and asks for
 * a repaint.
 */
#include "core/widgets/picker_check.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"

#include <QPainter>

namespace corvanta {

PickerCheck::PickerCheck(bool selected, QWidget *parent)
    : QWidget(parent)
    , _selected(selected)
{
    setObjectName(QStringLiteral("pickerCheck"));
    setFixedSize(sizeHint());
}

void PickerCheck::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

void PickerCheck::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The box of 22 shrinks to a circle of 20. The 1.5 wide ring reaches 0.75 past its line, so
    // the margin of 1 keeps it from being cut off.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    if (!_selected) {
        painter.setPen(QPen(QColor(AppColors::outlineStrong), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(circle);
        return;
    }
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(AppColors::primary));
    painter.drawEllipse(circle);
    // Text is drawn with the pen, which was switched off for the filled circle.
    painter.setPen(Qt::white);
    painter.setFont(AppFonts::iconFont(kSide - 6));
    painter.drawText(rect(), Qt::AlignCenter, QString(QChar(AppIcons::check)));
}

} // namespace corvanta
