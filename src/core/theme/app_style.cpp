/*
 * Wraps the Fusion style and changes two things: the animation time it reports and the way it
 * paints check box indicators. Other hints and elements go on to the base style untouched. The
 * indicator is painted from the option's state flags and rectangle alone, so nothing is remembered
 * between calls.
 */
#include "core/theme/app_style.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_motion.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyleFactory>
#include <QStyleOption>

namespace corvanta {

AppStyle::AppStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    // The base style is asked first and its milliseconds pass through AppMotion, so the result is
    // 0 while motion is off.
    if (hint == SH_Widget_Animation_Duration)
        return int(AppMotion::duration(std::chrono::milliseconds(QProxyStyle::styleHint(
                                           hint, option, widget, returnData)))
                       .count());
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option,
                             QPainter *painter, const QWidget *widget) const
{
    if (element != PE_IndicatorCheckBox) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // A partly checked box counts as on here, so it gets the filled look and differs only in its
    // mark.
    const bool on = option->state & (State_On | State_NoChange);
    const bool enabled = option->state & State_Enabled;
    // The inset leaves room for the 1.5 wide edge, which reaches 0.75 beyond the box: an 18 by 18
    // rectangle at 0,0 gives a box from 1,1 to 17,17.
    const QRectF box = QRectF(option->rect).adjusted(1, 1, -1, -1);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QColor fill(on ? AppColors::primary : AppColors::surface);
    QColor edge(on ? AppColors::primary : AppColors::muted);
    if (!enabled) {
        fill = on ? QColor(AppColors::muted) : QColor(AppColors::outline);
        edge = QColor(AppColors::muted);
    }
    painter->setPen(QPen(edge, 1.5));
    painter->setBrush(fill);
    painter->drawRoundedRect(box, 4, 4);
    if (on) {
        QPainterPath mark;
        // Partly checked draws a level dash through the middle instead of the check mark.
        if (option->state & State_NoChange) {
            mark.moveTo(box.left() + box.width() * 0.25, box.center().y());
            mark.lineTo(box.right() - box.width() * 0.25, box.center().y());
        } else {
            // Points are fractions of the box, so the mark scales with it: in a 16 wide box at 1,1
            // the stroke starts at 4.52, 9.32.
            mark.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
            mark.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
            mark.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
        }
        painter->setPen(
            QPen(QColor(AppColors::onPrimary), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter->setBrush(Qt::NoBrush);
        painter->drawPath(mark);
    }
    painter->restore();
}

} // namespace corvanta
