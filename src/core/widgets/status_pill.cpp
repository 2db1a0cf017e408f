/*
 * Draws a short word in a rounded pill, either on a tint of the text's own colour or on a solid
 * fill. Measuring and tinted painting are static and take the text as an argument, so they work
 * without a widget; the widget itself measures through the first and paints its tinted form
 * through the second.
 */
#include "core/widgets/status_pill.h"

#include "core/theme/app_fonts.h"

#include <QPainter>

namespace corvanta {

namespace {

constexpr int kPadX = 8;
constexpr int kPadY = 3;

QFont pillFont()
{
    return AppFonts::textFont(11, QFont::Bold);
}

} // namespace

StatusPill::StatusPill(const QString &label, QColor colour, QWidget *parent)
    : QWidget(parent)
    , _text(label.toUpper())
    , _colour(colour)
{
    setObjectName(QStringLiteral("statusPill"));
    setAccessibleName(_text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Delegates first, so the text is upper-cased here too; setting _fill is what makes paintEvent()
// choose the solid form.
StatusPill::StatusPill(const QString &label, QColor colour, QColor fill, QWidget *parent)
    : StatusPill(label, colour, parent)
{
    _fill = fill;
}

QSize StatusPill::sizeHint() const
{
    return sizeFor(_text);
}

QSize StatusPill::sizeFor(const QString &text)
{
    const QFontMetrics metrics(pillFont());
    // A text 40 px wide gives 40 + 2 * 8 = 56 px. The measure holds only for the font that
    // painting uses, hence the shared pillFont().
    return {metrics.horizontalAdvance(text) + 2 * kPadX, metrics.height() + 2 * kPadY};
}

void StatusPill::paintPill(QPainter &painter, const QRectF &box, const QString &text, QColor colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = colour;
    fill.setAlphaF(0.10);
    QColor border = colour;
    border.setAlphaF(0.20);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    const QRectF inner = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(inner, inner.height() / 2, inner.height() / 2);
    painter.setPen(colour);
    painter.setFont(pillFont());
    painter.drawText(box, Qt::AlignCenter, text);
    painter.restore();
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!_fill.isValid()) {
        paintPill(painter, QRectF(rect()), _text, _colour);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(_fill);
    const QRectF box(rect());
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(_colour);
    painter.setFont(pillFont());
    painter.drawText(box, Qt::AlignCenter, _text);
}

} // namespace corvanta
