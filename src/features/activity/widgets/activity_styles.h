#pragma once

#include <QColor>
#include <QString>

namespace corvanta {

// The colour of a stock movement type.
struct AdjTypeColors
{
    QRgb ink;
};

// How a stock movement type looks: in (added, bought) green, out (removed, damaged) rose, a return
// blue, anything else (sales, unknown or differently written types) amber. Exact comparison.
char16_t adjTypeIcon(const QString &type);
AdjTypeColors adjTypeColors(const QString &type);
// "+3", "+2.5", "-4", "0": a sign on gains, whole numbers without decimals, no grouping.
QString adjQuantityText(double quantity);

} // namespace corvanta
