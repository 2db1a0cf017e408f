#pragma once

#include "core/widgets/fitted_label.h"
#include "domain/json.h"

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

// The largest total the figures must show whole: twelve digits.
inline constexpr double kTwelveDigitTotal = 123456789012.0;

// A cash sale of one line whose total has twelve digits, as the till sends it.
inline JsonObject twelveDigitSale()
{
    return JsonObject{{QStringLiteral("paymentMethod"), QStringLiteral("CASH")},
                      {QStringLiteral("discount"), 0},
                      {QStringLiteral("items"),
                       JsonArray{JsonObject{{QStringLiteral("productName"), QStringLiteral("Gold")},
                                            {QStringLiteral("quantity"), 1},
                                            {QStringLiteral("unitPrice"), kTwelveDigitTotal}}}},
                      {QStringLiteral("taxMode"), QStringLiteral("none")}};
}

} // namespace corvanta::test
