/*
 * Wraps plain text into a limited number of lines and draws them itself instead of leaving that to
 * QLabel. shownLines does the wrapping for both heightForWidth and paintEvent, so the height asked
 * for fits the lines drawn at the same width. sizeHint measures the whole text as one unwrapped
 * line.
 */
#include "core/widgets/elided_label.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTextLayout>

#include <cmath>

namespace corvanta {

ElidedLabel::ElidedLabel(const QString &text, int maxLines, QWidget *parent)
    : QLabel(text, parent)
    , _maxLines(std::max(1, maxLines))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The height depends on the width only when the text may wrap.
    policy.setHeightForWidth(_maxLines > 1);
    setSizePolicy(policy);
}

QStringList ElidedLabel::shownLines(int width) const
{
    const QFontMetrics metrics = fontMetrics();
    const QString all = text();
    QStringList lines;
    QTextLayout layout(all, font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // The last allowed line takes all the text that is left and elides it. With a limit of 3,
        // two lines are wrapped as usual and the third gets the rest; with a limit of 1 this
        // already holds for the first line.
        if (lines.size() == _maxLines - 1) {
            lines.append(
                metrics.elidedText(all.mid(line.textStart()).trimmed(), Qt::ElideRight, width));
            break;
        }
        lines.append(all.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

QSize ElidedLabel::sizeHint() const
{
    // Rounded up: a width rounded down would cut the text it was measured for.
    const QFontMetricsF metrics(font());
    const QMargins margins = contentsMargins();
    return {int(std::ceil(metrics.horizontalAdvance(text()))) + margins.left() + margins.right(),
            int(std::ceil(metrics.lineSpacing())) + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const
{
    // A zero width lets a layout squeeze the label below its text, and the ellipsis makes up for
    // the lost room.
    return {0, sizeHint().height()};
}

int ElidedLabel::heightForWidth(int width) const
{
    const QMargins margins = contentsMargins();
    const int lines =
        std::max<int>(1, int(shownLines(width - margins.left() - margins.right()).size()));
    return lines * fontMetrics().lineSpacing() + margins.top() + margins.bottom();
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // Draws the background and border of a style sheet, as QLabel's own painting is not called.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    const QRect area = contentsRect();
    const int lineHeight = fontMetrics().lineSpacing();
    const QStringList lines = shownLines(area.width());
    // Swaps left and right for right-to-left layout. The vertical part is dropped because each
    // line is placed by `top`.
    const Qt::Alignment horizontal =
        QStyle::visualAlignment(layoutDirection(), alignment()) & Qt::AlignHorizontal_Mask;
    // One line is centred in the height as a plain label would be; more start at the top.
    int top = lines.size() == 1 ? area.top() + (area.height() - lineHeight) / 2 : area.top();
    for (const QString &line : lines) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), lineHeight),
                              horizontal | Qt::AlignVCenter, palette(), isEnabled(), line,
                              foregroundRole());
        top += lineHeight;
    }
}

} // namespace corvanta
