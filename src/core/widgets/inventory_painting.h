#pragma once

#include "core/shop/stock_rules.h"

#include <QColor>
#include <QRect>
#include <QString>

class QPainter;

namespace corvanta {

// The colours of a stock status: the pill's fill, the dot and bar, the text.
struct StockStatusColours
{
    QColor surface;
    QColor accent;
    QColor ink;
};

StockStatusColours stockStatusColours(StockStatus status);

// The palette of a product tile, chosen by the sum of the seed's UTF-16 code units modulo 7 (an
// empty seed counts as "x"), so a SKU gets the same colours everywhere.
int thumbPaletteIndex(const QString &seed);

// The tile: a rounded square in the seed's gradient with the package mark in its centre.
void paintInventoryThumb(QPainter &painter, const QRect &area, const QString &seed);

// The stock against twice the threshold (at least 1): half full at the threshold, with a marker
// there. Returns nothing; `area` is the track.
void paintStockBar(QPainter &painter, const QRect &area, double stock, qint64 threshold,
                   StockStatus status);
// The filled share of the bar, between 0 and 1.
double stockBarFill(double stock, qint64 threshold);

// The width of the status pill with this label.
int statusPillWidth(const QString &label);
// A pill with the status dot and the label; answers the pill's width.
int paintStatusPill(QPainter &painter, QPoint topLeft, int height, StockStatus status,
                    const QString &label, Qt::LayoutDirection direction);

// The margin as a whole percent without its sign, green from 0 up and red below. Answers the
// badge's width; `anchor` is its end edge (its right edge left to right).
int paintMarginBadge(QPainter &painter, QPoint anchorTopEnd, int height, int margin,
                     Qt::LayoutDirection direction);

// The edit action of a stock card or row: the edit icon and the label in the accent colour, its
// end edge at `anchorEnd.x()`, centred on `anchorEnd.y()`. Answers its width.
int paintEditAction(QPainter &painter, QPoint anchorEnd, const QString &label,
                    Qt::LayoutDirection direction);

} // namespace corvanta
