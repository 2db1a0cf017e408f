/*
 * Paints the parts of a stock entry straight onto a caller's painter, with no widgets involved.
 * The bar and the pill take their colours from stockStatusColours(), so a status looks the same in
 * both. Each paint function saves the painter's state and restores it, so calls can follow one
 * another in any order. The pill, the badge and the edit action return the width they took, for
 * the caller to place what comes next.
 */
#include "core/widgets/inventory_painting.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>

namespace corvanta {

namespace {

// The tile's gradient runs from light to mid, and ink colours the mark on top.
struct ThumbPalette
{
    QRgb light;
    QRgb mid;
    QRgb ink;
};

// The order matters: thumbPaletteIndex() gives a position in this table, and its modulus is the
// table's size. Adding, removing or moving an entry changes the colours of existing seeds.
constexpr std::array<ThumbPalette, 7> kPalettes{{
    {AppColors::violet100, AppColors::violet200, AppColors::violet600},
    {AppColors::primaryContainer, AppColors::blue500, AppColors::primary},
    {AppColors::green100, AppColors::emerald200, AppColors::success},
    {AppColors::warningContainer, AppColors::warningOutline, AppColors::amber},
    {AppColors::red100, AppColors::rose200, AppColors::errorHover},
    {AppColors::sky100, AppColors::sky200, AppColors::sky600},
    {AppColors::pink100, AppColors::rose200, AppColors::pink600},
}};

constexpr int kDot = 6;
constexpr int kPillPadding = 8;

// One source for the small bold font, so that statusPillWidth() measures the text exactly as
// paintStatusPill() draws it.
QFont smallBold(int pixelSize)
{
    QFont font = AppFonts::textFont(pixelSize, QFont::Bold);
    return font;
}

} // namespace

StockStatusColours stockStatusColours(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return {QColor(AppColors::red100), QColor(AppColors::error), QColor(AppColors::rose700)};
    case StockStatus::low:
        return {QColor(AppColors::warningContainer), QColor(AppColors::amber500),
                QColor(AppColors::warning)};
    // Leaves the switch for the return below, which also gives a result for a value outside the
    // enumeration.
    case StockStatus::ok:
        break;
    }
    return {QColor(AppColors::green100), QColor(AppColors::success), QColor(AppColors::emerald700)};
}

int thumbPaletteIndex(const QString &seed)
{
    const QString text = seed.isEmpty() ? QStringLiteral("x") : seed;
    quint64 sum = 0;
    for (const QChar unit : text)
        sum += unit.unicode();
    // "A1" sums to 65 + 49 = 114, and 114 % 7 = 2 picks the third palette. An empty seed becomes
    // "x", 120, which gives 1. The sum ignores order, so "1A" shares the colours of "A1".
    return int(sum % kPalettes.size());
}

void paintInventoryThumb(QPainter &painter, const QRect &area, const QString &seed)
{
    const ThumbPalette &palette = kPalettes.at(thumbPaletteIndex(seed));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(area.topLeft(), area.bottomRight());
    gradient.setColorAt(0, QColor(palette.light));
    gradient.setColorAt(1, QColor(palette.mid));
    QColor ring(AppColors::surface);
    ring.setAlphaF(0.5f);
    painter.setPen(QPen(ring, 1));
    painter.setBrush(gradient);
    // Moving the edges in by half a pixel centres the 1 px outline on whole pixels and keeps it
    // inside the area.
    painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.setPen(QColor(palette.ink));
    painter.setFont(AppFonts::iconFont(area.width() / 2));
    painter.drawText(area, Qt::AlignCenter, QString(QChar(AppIcons::inventory2)));
    painter.restore();
}

double stockBarFill(double stock, qint64 threshold)
{
    // A threshold of 10 gives a scale of 20, so a stock of 5 fills 0.25 and anything from 20 up
    // fills the bar. The floor of 1 avoids dividing by zero at a threshold of 0, and the clamp
    // turns a negative stock into an empty bar.
    const double scale = std::max(1.0, 2.0 * double(threshold));
    return std::clamp(stock / scale, 0.0, 1.0);
}

void paintStockBar(QPainter &painter, const QRect &area, double stock, qint64 threshold,
                   StockStatus status)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = area.height() / 2.0;
    painter.setBrush(QColor(AppColors::rowHairline));
    painter.drawRoundedRect(area, radius, radius);
    const double fill = stockBarFill(stock, threshold);
    // The direction comes from the painter here, while the pill, badge and edit action take it as
    // an argument. The caller must set it on the painter for the bar to fill from the right.
    const bool rtl = painter.layoutDirection() == Qt::RightToLeft;
    if (fill > 0) {
        QRectF filled(area);
        filled.setWidth(area.width() * fill);
        if (rtl)
            filled.moveRight(area.right() + 1);
        painter.setBrush(stockStatusColours(status).accent);
        painter.drawRoundedRect(filled, radius, radius);
    }
    // The same scale as in stockBarFill(); the two must change together or the marker no longer
    // matches the fill. For thresholds from 1 up the marker lands at 0.5, and for 0 it sits at the
    // start edge.
    const double scale = std::max(1.0, 2.0 * double(threshold));
    const double marker = std::clamp(double(threshold) / scale, 0.0, 1.0);
    const qreal x =
        rtl ? area.right() + 1 - area.width() * marker : area.left() + area.width() * marker;
    QColor line(AppColors::text);
    line.setAlphaF(0.25f);
    painter.setPen(QPen(line, 1.5));
    // The line reaches 2 px past the track above and below, as bottom() is the last row inside.
    // The caller needs to leave that room around the area.
    painter.drawLine(QPointF(x, area.top() - 2), QPointF(x, area.bottom() + 3));
    painter.restore();
}

int statusPillWidth(const QString &label)
{
    // Padding on both sides, the dot, a gap of 6 and the label: a label 30 px wide gives 16 + 6 +
    // 6 + 30 = 58. paintStatusPill() places its parts by the same sums.
    return kPillPadding * 2 + kDot + 6 + QFontMetrics(smallBold(11)).horizontalAdvance(label);
}

int paintStatusPill(QPainter &painter, QPoint topLeft, int height, StockStatus status,
                    const QString &label, Qt::LayoutDirection direction)
{
    const StockStatusColours colours = stockStatusColours(status);
    const QFont font = smallBold(11);
    const int width = statusPillWidth(label);
    QRect pill(topLeft, QSize(width, height));
    // The given x is the start edge, so right to left it becomes the pill's last pixel and the
    // pill grows leftwards.
    if (direction == Qt::RightToLeft)
        pill.moveRight(topLeft.x());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours.surface);
    painter.drawRoundedRect(pill, height / 2.0, height / 2.0);
    // Right to left, a pill 58 wide starting at 0 has right() at 57, so the dot starts at 44 and
    // covers 44 to 49, leaving the 8 px of padding.
    const int dotX = direction == Qt::RightToLeft ? pill.right() - kPillPadding - kDot + 1
                                                  : pill.left() + kPillPadding;
    QColor ring(AppColors::surface);
    ring.setAlphaF(0.6f);
    painter.setPen(QPen(ring, 1));
    painter.setBrush(colours.accent);
    // center() rounds down for an even height: at height 20 it is 9, so the dot starts at 7 and
    // has 7 px on either side.
    painter.drawEllipse(QRect(dotX, pill.center().y() - kDot / 2 + 1, kDot, kDot));
    painter.setPen(colours.ink);
    painter.setFont(font);
    QRect text = pill.adjusted(kPillPadding + kDot + 6, 0, -kPillPadding, 0);
    if (direction == Qt::RightToLeft)
        text = pill.adjusted(kPillPadding, 0, -(kPillPadding + kDot + 6), 0);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignHCenter, label);
    painter.restore();
    return width;
}

int paintMarginBadge(QPainter &painter, QPoint anchorTopEnd, int height, int margin,
                     Qt::LayoutDirection direction)
{
    // A margin of 0 counts as a gain. The text drops the sign, so -12 reads "12%" and only the
    // colours and the icon tell a loss.
    const bool loss = margin < 0;
    const QColor surface(loss ? AppColors::red100 : AppColors::green100);
    const QColor ink(loss ? AppColors::rose700 : AppColors::emerald700);
    const QString text = QString::number(std::abs(margin)) + QLatin1Char('%');
    const QFont font = smallBold(12);
    const QFont icon = AppFonts::iconFont(14);
    // Padding 8, icon 14, gap 4, text, padding 8. The glyph and label boxes below repeat these
    // numbers and have to change with them.
    const int width = 8 + 14 + 4 + QFontMetrics(font).horizontalAdvance(text) + 8;
    QRect badge(QPoint(0, anchorTopEnd.y()), QSize(width, height));
    // Unlike the pill, the badge hangs from its end edge: the anchor is its last pixel left to
    // right and its first right to left, and the badge grows back toward the start.
    if (direction == Qt::RightToLeft)
        badge.moveLeft(anchorTopEnd.x());
    else
        badge.moveRight(anchorTopEnd.x());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(surface);
    painter.drawRoundedRect(badge, 6, 6);
    painter.setPen(ink);
    const bool rtl = direction == Qt::RightToLeft;
    // The 13 is the icon's width less one, since right() is inclusive: in a badge 62 wide from 0,
    // the icon covers 40 to 53 and leaves 8 px.
    const QRect glyph(rtl ? badge.right() - 8 - 13 : badge.left() + 8, badge.top(), 14,
                      badge.height());
    painter.setFont(icon);
    painter.drawText(glyph, Qt::AlignCenter,
                     QString(QChar(loss ? AppIcons::expandMore : AppIcons::expandLess)));
    painter.setFont(font);
    const QRect label =
        rtl ? badge.adjusted(8, 0, -(8 + 14 + 4), 0) : badge.adjusted(8 + 14 + 4, 0, -8, 0);
    painter.drawText(label, Qt::AlignCenter, text);
    painter.restore();
    return width;
}

int paintEditAction(QPainter &painter, QPoint anchorEnd, const QString &label,
                    Qt::LayoutDirection direction)
{
    const QFont font = AppFonts::textFont(13, QFont::DemiBold);
    constexpr int kGlyph = 18;
    constexpr int kGap = 4;
    const int width = kGlyph + kGap + QFontMetrics(font).horizontalAdvance(label);
    const bool rtl = direction == Qt::RightToLeft;
    // The + 1 puts the last pixel on the anchor: at x 199 a width of 80 covers 120 to 199. The
    // fixed height of 24 starts 12 above the anchor to centre the action on it.
    const QRect area(rtl ? anchorEnd.x() : anchorEnd.x() - width + 1, anchorEnd.y() - 12, width,
                     24);
    const QRect glyph(rtl ? area.right() - kGlyph + 1 : area.left(), area.top(), kGlyph,
                      area.height());
    const QRect text =
        rtl ? area.adjusted(0, 0, -(kGlyph + kGap), 0) : area.adjusted(kGlyph + kGap, 0, 0, 0);
    painter.save();
    painter.setPen(QColor(AppColors::primary));
    painter.setFont(AppFonts::iconFont(16));
    painter.drawText(glyph, Qt::AlignCenter, QString(QChar(AppIcons::edit)));
    painter.setFont(font);
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignHCenter, label);
    painter.restore();
    return width;
}

} // namespace corvanta
