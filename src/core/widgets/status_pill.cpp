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

QSize StatusPill::sizeHint() const
{
    const QFontMetrics metrics(pillFont());
    return {metrics.horizontalAdvance(_text) + 2 * kPadX, metrics.height() + 2 * kPadY};
}

void StatusPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = _colour;
    fill.setAlphaF(0.10);
    QColor border = _colour;
    border.setAlphaF(0.20);
    painter.setPen(QPen(border, 1));
    painter.setBrush(fill);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.setPen(_colour);
    painter.setFont(pillFont());
    painter.drawText(rect(), Qt::AlignCenter, _text);
}

} // namespace corvanta
