#pragma once

#include "core/widgets/fitted_label.h"

#include <QFontMetrics>
#include <QRect>
#include <QString>

#include <string>

namespace corvanta::test {

// Why a figure is not shown whole on its screen: cut by a holder that is narrower than the label,
// or drawn beyond the label; empty when it is shown whole.
inline std::string whyNotWhole(const FittedLabel &label)
{
    if (!label.isVisible())
        return "not shown";
    QRect shown(QPoint(0, 0), label.size());
    for (const QWidget *inner = &label; inner->parentWidget(); inner = inner->parentWidget()) {
        shown.translate(inner->pos());
        shown &= inner->parentWidget()->rect();
    }
    const QRect whole(label.mapTo(label.window(), QPoint(0, 0)), label.size());
    if (shown != whole)
        return "cut to " + std::to_string(shown.width()) + " of " + std::to_string(whole.width());
    const qreal drawn =
        QFontMetrics(label.drawnFont()).horizontalAdvance(label.text()) * label.textScale();
    if (drawn > label.contentsRect().width() + 0.5)
        return "drawn " + std::to_string(drawn) + " wide in " +
               std::to_string(label.contentsRect().width());
    return {};
}

} // namespace corvanta::test
