/*
 * Paints one product cell in the requested view. paintProductCell bundles the cell, the texts, the
 * number format and a mirror into a Context and hands it to one paint function per view. Those
 * functions lay out boxes left to right and mirror them on drawing; since drawTag and drawQtyBadge
 * mirror for themselves, a box must reach them unmirrored. The helpers leave pen, brush, font and
 * layout direction changed, which the restore at the end undoes. Rounded shapes go through one
 * pixmap cache shared by all cells, so painting belongs on the GUI thread.
 */
#include "features/pos/widgets/product_views.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/fitted_label.h"
#include "core/widgets/product_thumb.h"

#include <QGuiApplication>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QTextLayout>

#include <array>
#include <cmath>

namespace corvanta {

namespace {

// Each product's tile takes one hue, by the fields of TileTint.
constexpr std::array<TileTint, 8> kTints = [] {
    using namespace AppColors;
    // tintIndexFor picks an entry by position, so reordering, adding or removing entries gives
    // products other colours.
    return std::array<TileTint, 8>{{
        {sky50, sky200, sky100, sky500, sky950, sky700, sky600},
        {emerald50, emerald200, emerald100, emerald500, emerald950, emerald700, emerald600},
        {warningSurface, warningOutline, warningContainer, amber500, amber950, warning, amber},
        {violet50, violet200, violet100, violet500, violet950, violet700, violet600},
        {rose50, rose200, rose100, rose500, rose950, rose700, rose},
        {teal50, teal200, teal100, teal500, teal950, teal700, teal},
        {orange50, orange200, orange100, orange500, orange950, orange700, orange600},
        {indigo50, indigo200, indigo100, indigo500, indigo950, indigo700, indigo600},
    }};
}();

// Lays a cell out left to right and mirrors it for right-to-left languages.
struct Mirror
{
    // Boxes are reflected within this cell, not within the whole viewport.
    QRect cell;
    bool rtl = QGuiApplication::layoutDirection() == Qt::RightToLeft;

    QRect operator()(const QRect &r) const
    {
        if (!rtl)
            return r;
        // The distance to one edge becomes the distance to the other. In a cell from 100 to 299, a
        // box from 110 to 159 moves to 100 + 299 - 159 = 240 and ends at 289, again 10 from the
        // edge.
        return {cell.left() + cell.right() - r.right(), r.top(), r.width(), r.height()};
    }
    // Swaps left and right and keeps the other flags; centred text comes back unchanged.
    Qt::Alignment align(Qt::Alignment a) const
    {
        if (!rtl)
            return a;
        if (a & Qt::AlignLeft)
            return (a & ~Qt::AlignLeft) | Qt::AlignRight;
        if (a & Qt::AlignRight)
            return (a & ~Qt::AlignRight) | Qt::AlignLeft;
        return a;
    }
};

void drawRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill,
                 const QColor &border, double borderWidth)
{
    // A stroke runs along the middle of its path, so half its width is taken off each side to keep
    // the border inside the rectangle: a border of 2 insets by 1.
    const double inset = borderWidth / 2;
    const QRectF shape = rect.adjusted(inset, inset, -inset, -inset);
    painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(shape, radius, radius);
}

// A grid repeats a few shapes in every cell: each is rasterised once and then copied, which is
// many times cheaper than filling and stroking its curves again on every frame.
struct RoundedKey
{
    QSizeF size;
    double radius;
    QRgb fill;
    QRgb border;
    double borderWidth;
    // Screens of different scale need pixmaps of different size for the same shape.
    qreal ratio;
    bool operator==(const RoundedKey &) const = default;
};

size_t qHash(const RoundedKey &key, size_t seed = 0)
{
    // Hashes the same fields that the comparison uses, so equal keys have equal hashes.
    return qHashMulti(seed, key.size.width(), key.size.height(), key.radius, key.fill, key.border,
                      key.borderWidth, key.ratio);
}

void fillRounded(QPainter &painter, const QRectF &rect, double radius, const QColor &fill,
                 const QColor &border = Qt::transparent, double borderWidth = 0)
{
    const QPointF origin = rect.topLeft();
    // A pixmap copies sharply only to whole coordinates, and the size limit keeps large shapes out
    // of the cache.
    const bool whole = origin == origin.toPoint() && rect.width() <= 512 && rect.height() <= 512;
    // Under scaling or rotation the copy would be resampled, so the shape is then drawn directly.
    if (!whole || painter.transform().type() > QTransform::TxTranslate) {
        drawRounded(painter, rect, radius, fill, border, borderWidth);
        return;
    }
    static QHash<RoundedKey, QPixmap> cache;
    const qreal ratio = painter.device()->devicePixelRatioF();
    const RoundedKey key{rect.size(), radius, fill.rgba(), border.rgba(), borderWidth, ratio};
    auto found = cache.constFind(key);
    if (found == cache.cend()) {
        // The few shapes of each look and size; a resized window leaves old sizes behind.
        if (cache.size() >= 512)
            cache.clear();
        // Sized in device pixels. At least 1 by 1, because a stock bar may round to no width and a
        // painter cannot open a null pixmap.
        QPixmap pixmap((rect.size() * ratio).toSize().expandedTo({1, 1}));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter shape(&pixmap);
        // Takes over antialiasing, so the cached edges look like those drawn directly.
        shape.setRenderHints(painter.renderHints());
        drawRounded(shape, QRectF(QPointF(0, 0), rect.size()), radius, fill, border, borderWidth);
        shape.end();
        found = cache.insert(key, pixmap);
    }
    // The pen and brush are left as drawing would leave them.
    painter.setPen(borderWidth > 0 ? QPen(border, borderWidth) : Qt::NoPen);
    painter.setBrush(fill);
    // The painter's opacity applies during the copy, so faded out-of-stock cells share their
    // pixmaps with the others.
    painter.drawPixmap(origin, *found);
}

void shadow(QPainter &painter, const QRect &rect, double radius, const QColor &color, int down)
{
    painter.setPen(Qt::NoPen);
    // Three stacked layers imitate a blur: the widest has a quarter of the colour's opacity, the
    // next a third, the narrowest half. They overlap near the cell, where the shadow is therefore
    // darkest. `down` shifts all of them.
    for (int spread = 3; spread >= 1; --spread) {
        QColor layer = color;
        layer.setAlphaF(color.alphaF() / float(spread + 1));
        painter.setBrush(layer);
        painter.drawRoundedRect(
            QRectF(rect).adjusted(-spread, down - spread + 1, spread, spread + down),
            radius + spread, radius + spread);
    }
}

// One line, cut with an ellipsis.
void drawLine(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
              const QColor &color, Qt::Alignment align)
{
    painter.setFont(font);
    painter.setPen(color);
    // Names and figures read in their own direction, whatever the interface's.
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    // Shortened before drawing, because drawText itself would let a long text run on instead of
    // adding an ellipsis.
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, rect.width());
    painter.drawText(rect, int(align | Qt::AlignVCenter | Qt::TextSingleLine), shown);
}

// A size in a name ("1 l", "400 g", "12 pcs") stays on one line: the space after its figure
// does not break.
QString keepSizesWhole(const QString &text)
{
    // Matches a digit, a space and a word of one to three letters: the space in "400 g" becomes a
    // no-break space, while "2 large" may still break.
    static const QRegularExpression size(QStringLiteral("(\\d) (\\p{L}{1,3}\\b)"));
    return QString(text).replace(size, QStringLiteral("\\1\u00A0\\2"));
}

// Up to `maxLines` wrapped lines from the top of `rect`, the last one cut with an ellipsis.
int drawLines(QPainter &painter, const QRect &rect, const QString &wrapped, const QFont &font,
              const QColor &color, int maxLines, Qt::Alignment align)
{
    // Only the left, top and width of `rect` count; the height is bounded by `maxLines`. The
    // returned height is what the lines really took, so a caller can place the next item under
    // them.
    const QString text = keepSizesWhole(wrapped);
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(rect.width());
        // The last permitted line takes all the text that is left, not just what the layout fits
        // on it: only then does the ellipsis show that something was cut. A remainder that fits is
        // drawn whole.
        if (lines.size() + 1 == maxLines) {
            lines.append(metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight,
                                            rect.width()));
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    painter.setFont(font);
    painter.setPen(color);
    painter.setLayoutDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    int y = rect.top();
    for (const QString &line : lines) {
        painter.drawText(QRect(rect.left(), y, rect.width(), metrics.height()),
                         int(align | Qt::TextSingleLine), line);
        y += metrics.height();
    }
    return y - rect.top();
}

void drawStruck(QPainter &painter, const QRect &rect, const QString &text, const QFont &font,
                Qt::Alignment align)
{
    drawLine(painter, rect, text, font, QColor(AppColors::faint), align);
    const QFontMetrics metrics(font);
    // The text may have been shortened to the rectangle, so the stroke must not be longer than
    // that.
    const int width = std::min(rect.width(), metrics.horizontalAdvance(text));
    // The stroke has to start where the alignment put the text: at the end less its width, half
    // its width before the centre, or at the start.
    const int left = align & Qt::AlignRight     ? rect.right() - width
                     : align & Qt::AlignHCenter ? rect.center().x() - width / 2
                                                : rect.left();
    const int y = rect.center().y() + 1;
    painter.setPen(QPen(QColor(AppColors::faint), 1));
    painter.drawLine(left, y, left + width, y);
}

struct Context
{
    // References only: a Context lasts for one call of paintProductCell and must not be kept.
    const ProductCell &cell;
    const Translator &translator;
    const FormatContext &format;
    Mirror mirror;

    const Product &product() const { return cell.product; }
    StockState stock() const { return stockStateOf(cell.product.stock); }
    bool out() const { return stock() == StockState::out; }
    bool inCart() const { return cell.quantity > 0; }
    double shownPrice() const
    {
        // An active promotion requires a promotion price, as it is dereferenced without a test;
        // the grid view reports no promotion as active without one.
        return cell.promoActive ? *cell.product.promoPrice : cell.product.sellingPrice;
    }
    QString money(double amount) const { return formatMoney(amount, format); }
    QString number(double value) const { return formatNumber(value, format); }
    QString stockText() const
    {
        // The unit is part of the translation key: a stock of 2.5 with unit "kg" looks up
        // "unit.kg" and puts the result after the figure.
        return number(cell.product.stock) + u' ' +
               translator.tr(QStringLiteral("unit.") + cell.product.unit);
    }
    QString outOfStock() const { return translator.tr(QStringLiteral("product.out_of_stock")); }
    QColor priceColor() const
    {
        // The promotion colour wins even when the product is out of stock.
        return QColor(cell.promoActive ? AppColors::rose
                      : out()          ? AppColors::faint
                                       : AppColors::primary);
    }
    QColor nameColor() const { return QColor(out() ? AppColors::faint : AppColors::text); }
};

// A tag with its text in `color` on the same colour, faint.
int drawTag(QPainter &painter, const Context &c, const QRect &area, const QString &text, QRgb color,
            double fillAlpha, int padX, Qt::Alignment align, QRgb textColor = 0)
{
    // paintRow, paintCard, paintCompact and paintStorefront measure tag texts with this font to
    // reserve room; a change here has to be made there too.
    const QFont font = AppFonts::textFont(11, QFont::DemiBold);
    // As wide as the text and its padding, but never beyond the area: a text of 40 with padding 6
    // gives 40 + 12 + 2 = 54.
    const int width =
        std::min(area.width(), QFontMetrics(font).horizontalAdvance(text) + 2 * padX + 2);
    const int left = align & Qt::AlignRight ? area.right() - width + 1 : area.left();
    // `area` and `align` are meant left to right and mirrored here, so a caller that mirrored them
    // first would send the tag back to the wrong side.
    const QRect tag = c.mirror(QRect(left, area.top(), width, area.height()));
    fillRounded(painter, tag, 6, withOpacity(color, fillAlpha));
    // A `textColor` of 0 stands for no colour of its own, and the text then takes the tag's
    // colour.
    drawLine(painter, tag.adjusted(padX - 1, 0, -padX + 1, 0), text, font,
             QColor(textColor ? textColor : color), Qt::AlignHCenter);
    return width;
}

void drawRowStockTag(QPainter &painter, const Context &c, const QRect &area, bool dense,
                     Qt::Alignment align)
{
    const int pad = dense ? 4 : 8;
    switch (c.stock()) {
    case StockState::out:
        drawTag(painter, c, area, c.outOfStock(), AppColors::error, 0.10, pad, align);
        break;
    case StockState::low:
        // A low stock shows the bare figure without its unit. Callers that measure the label
        // repeat this choice and must stay in step with it.
        drawTag(painter, c, area, c.number(c.product().stock), AppColors::amber500, 0.15, pad,
                align, AppColors::amber);
        break;
    case StockState::in:
        drawTag(painter, c, area, c.stockText(), AppColors::success, 0.13, pad, align);
        break;
    }
}

void drawPromoTag(QPainter &painter, const Context &c, const QRect &area, bool cardStyle)
{
    const int percent = promoPercentOff(c.product(), c.cell.promoActive);
    // Covers a promotion that is not active, one that rounds to no reduction and one priced above
    // the selling price.
    if (percent <= 0)
        return;
    const QString text =
        cardStyle ? QStringLiteral("\u2212") + c.number(percent) + u'%'
                  : c.translator.trParams(QStringLiteral("promo.percentOff"),
                                          {{QStringLiteral("pct"), QString::number(percent)}});
    drawTag(painter, c, area, text, AppColors::rose500, 0.10, 6, Qt::AlignLeft, AppColors::rose);
}

QFont qtyBadgeFont()
{
    // Shared by measuring and drawing, so the badge fits its figure.
    return AppFonts::textFont(13, QFont::Bold);
}

// The width of the quantity badge: at least 32, more for a long quantity.
int qtyBadgeWidth(const Context &c)
{
    // The text gets 7 on either side: a figure 30 wide makes a badge of 44, one 12 wide keeps the
    // minimum of 32.
    return std::max(32,
                    QFontMetrics(qtyBadgeFont()).horizontalAdvance(c.number(c.cell.quantity)) + 14);
}

// The quantity badge that fits into a view's top-end corner.
void drawQtyBadge(QPainter &painter, const Context &c, const QRect &cellRect, QRgb color,
                  int radius)
{
    const QString text = c.number(c.cell.quantity);
    const QFont font = qtyBadgeFont();
    const int width = qtyBadgeWidth(c);
    // Flush with the cell's corner; the 1 is added because QRect counts its right edge as part of
    // the rectangle.
    const QRect badge = c.mirror(QRect(cellRect.right() - width + 1, cellRect.top(), width, 32));
    QPainterPath path;
    const bool rtl = c.mirror.rtl;
    // Rounded at the outer top corner and the inner bottom corner only.
    const QRectF r = badge;
    const double outer = radius;
    const double inner = 12;
    // The rectangle is already mirrored, but its corners differ, so the outline is traced
    // separately for each direction. Both start at the square inner top corner and run along the
    // top to the rounded outer one.
    if (!rtl) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right() - outer, r.top());
        path.quadTo(r.right(), r.top(), r.right(), r.top() + outer);
        path.lineTo(r.right(), r.bottom());
        path.lineTo(r.left() + inner, r.bottom());
        path.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - inner);
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left() + outer, r.top());
        path.quadTo(r.left(), r.top(), r.left(), r.top() + outer);
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.right() - inner, r.bottom());
        path.quadTo(r.right(), r.bottom(), r.right(), r.bottom() - inner);
    }
    path.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(color));
    painter.drawPath(path);
    drawLine(painter, badge, text, font, Qt::white, Qt::AlignHCenter);
}

void drawCartPill(QPainter &painter, const Context &c, const QPoint &centre)
{
    const QString text = c.number(c.cell.quantity);
    const QFont font = AppFonts::textFont(12, QFont::Bold);
    // The minimum equals the height, so a short figure sits in a circle and a longer one stretches
    // it to a pill.
    const int width = std::max(24, QFontMetrics(font).horizontalAdvance(text) + 14);
    // Placed around `centre` as given: the callers have mirrored the point, and the pill itself is
    // symmetric.
    const QRect pill(centre.x() - width / 2, centre.y() - 12, width, 24);
    shadow(painter, pill, 12, withOpacity(AppColors::primary, 0.25), 2);
    fillRounded(painter, pill, 12, QColor(AppColors::primary), Qt::white, 2);
    drawLine(painter, pill, text, font, Qt::white, Qt::AlignHCenter);
}

void drawThumb(QPainter &painter, const Context &c, const QRect &rect, int radius)
{
    // Without a thumbnail painter the cell shows the placeholder picture.
    if (c.cell.thumbs) {
        c.cell.thumbs->paint(painter, rect, radius, c.product().imageUrl, c.out());
        return;
    }
    paintProductThumb(painter, rect, radius, c.out(), ProductThumb::Shown::placeholder);
}

void paintCard(QPainter &painter, const QRect &rect, const Context &c)
{
    const bool out = c.out();
    const bool hovered = c.cell.hovered;
    // Fades all that follows, texts included, until it is set back at the end.
    painter.setOpacity(out ? 0.7 : 1.0);
    if (hovered && !out)
        shadow(painter, rect, 16, withOpacity(Qt::black, 0.04), 4);
    // Flashing outranks being in the cart, which outranks hovering. An out-of-stock card gets no
    // hover fill or shadow, only a slightly different border rule below.
    const QColor fill = c.cell.flashing   ? withOpacity(AppColors::primary, 0.12)
                        : c.inCart()      ? withOpacity(AppColors::primary, 0.04)
                        : hovered && !out ? QColor(AppColors::surfaceHover)
                                          : QColor(Qt::white);
    const QColor border = c.cell.flashing ? QColor(AppColors::primary)
                          : c.inCart()    ? withOpacity(AppColors::primary, 0.5)
                          : hovered       ? (out ? withOpacity(AppColors::outline, 0.6)
                                                 : withOpacity(AppColors::primary, 0.3))
                                          : withOpacity(AppColors::outline, 0.6);
    fillRounded(painter, rect, 16, fill, border, c.inCart() || c.cell.flashing ? 1.5 : 1);
    if (c.inCart())
        drawQtyBadge(painter, c, rect, AppColors::primary, 15);

    const QRect inner = rect.adjusted(12, 12, -12, -12);
    // The badge stands over the padding and the name's end: the name keeps clear of all of it.
    const int badgeRoom = c.inCart() ? qtyBadgeWidth(c) - 12 + 4 : 0;
    // The badge overlaps the padding by 12, so the name gives up only the rest plus a gap of 4: a
    // badge of 32 costs 32 - 12 + 4 = 24.
    const QRect nameArea(inner.left(), inner.top(), inner.width() - badgeRoom, 40);
    drawLines(painter, c.mirror(nameArea), c.product().name,
              AppFonts::textFont(14, QFont::DemiBold), c.nameColor(), 2,
              c.mirror.align(Qt::AlignLeft));

    // From the bottom up: the stock bar, the stock tag, the price line.
    int bottom = inner.bottom() + 1;
    // Without stock there is no bar, and the tag and price move down by its 10 pixels.
    if (!out) {
        const QRect track(inner.left(), bottom - 4, inner.width(), 4);
        fillRounded(painter, c.mirror(track), 2, withOpacity(AppColors::outline, 0.4));
        const bool low = c.stock() == StockState::low;
        // Low stock fills the bar in tenths, matching the limit of 10 in stockStateOf: a stock of
        // 3 on a track of 160 fills 48. Above that the bar is full.
        const double share = low ? std::clamp(c.product().stock / 10.0, 0.0, 1.0) : 1.0;
        const QRect filled(track.left(), track.top(), int(std::round(track.width() * share)), 4);
        fillRounded(painter, c.mirror(filled), 2,
                    low ? QColor(AppColors::amber500) : withOpacity(AppColors::emerald500, 0.6));
        bottom -= 10;
    }
    const QRect tagArea(inner.left(), bottom - 20, inner.width(), 20);
    const QRgb stockColour = out                            ? AppColors::error
                             : c.stock() == StockState::low ? AppColors::amber500
                                                            : AppColors::emerald500;
    QString stockText = out ? c.outOfStock().toUpper() : c.stockText().toUpper();
    if (c.stock() == StockState::low)
        stockText = QString(QChar(0x26A0)) + u' ' + stockText;
    drawTag(painter, c, tagArea, stockText, stockColour, 0.10, 6, Qt::AlignLeft);
    // In a cell 142 high with a bar, counted from its top, the bar starts at 126, the tag at 100
    // and the price line at 68, clear of the name, whose area ends at 52.
    bottom = tagArea.top() - 6;

    const QRect priceLine(inner.left(), bottom - 26, inner.width(), 26);
    if (c.cell.promoActive) {
        // The promotion price takes what the struck price and the tag leave.
        const QFont struckFont = AppFonts::textFont(11);
        const QString struckText = c.money(c.product().sellingPrice);
        const int percent = promoPercentOff(c.product(), true);
        const QString tagText = QStringLiteral("\u2212") + c.number(percent) + u'%';
        // Measured in advance so the prices know what room is left; 16 covers the padding of the
        // tag that drawPromoTag makes from the same text.
        const int tagWidth =
            percent > 0
                ? QFontMetrics(AppFonts::textFont(11, QFont::DemiBold)).horizontalAdvance(tagText) +
                      16
                : 0;
        int struckWidth = QFontMetrics(struckFont).horizontalAdvance(struckText) + 2;
        // The promotion price must keep at least 48 after two gaps of 6, or the struck price is
        // dropped. With 160 in all, a tag of 46 and a struck price of 60 leave 42, so the struck
        // price goes and the promotion price gets 160 - 46 - 6 = 108.
        if (priceLine.width() - tagWidth - struckWidth - 12 < 48)
            struckWidth = 0;
        const int promoWidth =
            priceLine.width() - tagWidth - struckWidth - (struckWidth ? 6 : 0) - (tagWidth ? 6 : 0);
        const QRect promo(priceLine.left(), priceLine.top(), promoWidth, priceLine.height());
        const QString promoText = c.money(*c.product().promoPrice);
        const QFont promoFont =
            fittedFont(AppFonts::textFont(20, QFont::Bold), promoText, promo.width());
        // The next item follows the text as drawn, not the end of the box reserved for it.
        const int promoUsed =
            std::min(promo.width(), QFontMetrics(promoFont).horizontalAdvance(promoText) + 2);
        drawLine(painter, c.mirror(promo), promoText, promoFont, QColor(AppColors::rose),
                 c.mirror.align(Qt::AlignLeft));
        int x = promo.left() + promoUsed + 6;
        if (struckWidth) {
            drawStruck(painter,
                       c.mirror(QRect(x, priceLine.top(), struckWidth, priceLine.height())),
                       struckText, struckFont, c.mirror.align(Qt::AlignLeft));
            x += struckWidth + 6;
        }
        // Passed unmirrored, unlike the two prices, because the tag mirrors itself.
        if (tagWidth > 0)
            drawPromoTag(painter, c, QRect(x, priceLine.top() + 3, tagWidth, 20), true);
    } else {
        const QString price = c.money(c.product().sellingPrice);
        drawLine(painter, c.mirror(priceLine), price,
                 fittedFont(AppFonts::textFont(20, QFont::Bold), price, priceLine.width()),
                 c.priceColor(), c.mirror.align(Qt::AlignLeft));
    }
    painter.setOpacity(1.0);
}

// Works inwards from the end of the row: the quantity square, the stock tag, the price, and the
// name in what remains. In a roomy row 800 wide they start at 752, 652 and 546, and the name runs
// from 12 with a width of 524.
void paintRow(QPainter &painter, const QRect &rect, const Context &c)
{
    const bool dense = c.cell.dense;
    painter.setOpacity(c.out() ? 0.7 : 1.0);
    if (c.cell.flashing || c.inCart())
        painter.fillRect(rect, withOpacity(AppColors::primary, c.cell.flashing ? 0.12 : 0.05));
    // The rows have no spacing, so this line of one pixel is what separates them.
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1),
                     withOpacity(AppColors::outline, 0.7));
    const int pad = dense ? 8 : 12;
    const int gap = dense ? 6 : 10;
    const int square = dense ? 32 : 36;
    const QRect line(rect.left() + pad, rect.top() + (rect.height() - 48) / 2,
                     rect.width() - 2 * pad, 48);
    // Holds the first pixel past the free space, whereas QRect::right() is the last pixel inside;
    // hence the 1.
    int right = line.right() + 1;
    const QRect add(right - square, line.center().y() - square / 2 + 1, square, square);
    if (c.inCart()) {
        fillRounded(painter, c.mirror(add), 8, QColor(AppColors::primary),
                    QColor(AppColors::primary), 1);
        drawLine(painter, c.mirror(add), c.number(c.cell.quantity),
                 AppFonts::textFont(13, QFont::Bold), Qt::white, Qt::AlignHCenter);
    } else {
        fillRounded(painter, c.mirror(add), 8, Qt::transparent, QColor(AppColors::outline), 1);
        painter.setFont(AppFonts::iconFont(20));
        painter.setPen(QColor(AppColors::primary));
        painter.drawText(c.mirror(add), Qt::AlignCenter, QString(QChar(AppIcons::add)));
    }
    right = add.left() - (dense ? 6 : 8);
    const QFont stockFont = AppFonts::textFont(11, QFont::DemiBold);
    const QString stockLabel = c.out()                        ? c.outOfStock()
                               : c.stock() == StockState::low ? c.number(c.product().stock)
                                                              : c.stockText();
    // Dense rows take only what their texts need, to save width for the name. Roomy rows use fixed
    // widths here and for the price, so both line up as columns down the list.
    const int stockWidth =
        dense ? QFontMetrics(stockFont).horizontalAdvance(stockLabel) + 2 * 4 : 92;
    const QRect stockBox(right - stockWidth, line.center().y() - 10, stockWidth, 21);
    drawRowStockTag(painter, c, stockBox, dense, Qt::AlignRight);
    right = stockBox.left() - gap;
    const QString price = c.money(c.shownPrice());
    const QFont priceFont = AppFonts::textFont(14, QFont::Bold);
    const int priceWidth = dense ? QFontMetrics(priceFont).horizontalAdvance(price) : 96;
    const QRect priceBox(right - priceWidth, line.top(), priceWidth, line.height());
    drawLine(painter, c.mirror(priceBox), price, priceFont,
             QColor(c.cell.promoActive ? AppColors::rose : AppColors::primary),
             c.mirror.align(Qt::AlignRight));
    right = priceBox.left() - gap;
    drawLine(painter, c.mirror(QRect(line.left(), line.top(), right - line.left(), line.height())),
             c.product().name, AppFonts::textFont(14, QFont::DemiBold), QColor(AppColors::text),
             c.mirror.align(Qt::AlignLeft));
    painter.setOpacity(1.0);
}

void paintTile(QPainter &painter, const QRect &rect, const Context &c)
{
    // Chosen by the id alone, so a product keeps its colour wherever it stands in the list.
    const TileTint &tint = tintFor(c.product().id);
    if (c.inCart())
        shadow(painter, rect, 16, withOpacity(Qt::black, 0.05), 2);
    const QColor fill = c.cell.flashing ? withOpacity(tint.accent, 0.25)
                        : c.inCart()    ? QColor(tint.inCartSurface)
                                        : withOpacity(tint.surface, 0.7);
    fillRounded(painter, rect, 16, fill,
                c.inCart() ? QColor(tint.accent) : withOpacity(tint.border, 0.8), 2);
    if (c.inCart())
        drawQtyBadge(painter, c, rect, tint.badge, 14);
    const QRect inner = rect.adjusted(16, 16, -16, -16);
    const QFont nameFont = AppFonts::textFont(15, QFont::DemiBold);
    const QString price = c.money(c.shownPrice());
    QFont priceFont = AppFonts::textFont(26, QFont::Bold);
    priceFont.setStyleStrategy(QFont::PreferDefault);
    priceFont = fittedFont(priceFont, price, inner.width(), 14);
    // An estimate used to centre the block: one line plus one for each full width the name fills,
    // at most 3. A name of 250 in a width of 120 counts as 1 + 2 = 3 lines. The divisor is at
    // least 1, so a very narrow tile does not divide by zero.
    const int nameHeight =
        std::min(3, 1 + QFontMetrics(nameFont).horizontalAdvance(c.product().name) /
                            std::max(1, inner.width())) *
        QFontMetrics(nameFont).height();
    const int struckHeight = c.cell.promoActive ? 16 : 0;
    const int priceHeight = QFontMetrics(priceFont).height();
    // Centres name, prices and the gap of 8. An inner height of 110 with a name of 40 and a price
    // of 30 leaves 32, so the block starts 16 down; a block that is too tall starts at the top.
    int y = inner.top() +
            std::max(0, (inner.height() - nameHeight - 8 - struckHeight - priceHeight) / 2);
    // Moves on by the height really drawn, which can differ from the estimate. Centred texts in a
    // symmetric box need no mirroring.
    y += drawLines(painter, QRect(inner.left(), y, inner.width(), nameHeight), c.product().name,
                   nameFont, QColor(tint.ink), 3, Qt::AlignHCenter);
    y += 8;
    if (c.cell.promoActive) {
        drawStruck(painter, QRect(inner.left(), y, inner.width(), 16),
                   c.money(c.product().sellingPrice), AppFonts::textFont(11), Qt::AlignHCenter);
        y += 16;
    }
    drawLine(painter, QRect(inner.left(), y, inner.width(), priceHeight), price, priceFont,
             QColor(tint.priceInk), Qt::AlignHCenter);
}

void paintCompact(QPainter &painter, const QRect &rect, const Context &c)
{
    painter.setOpacity(c.out() ? 0.7 : 1.0);
    const QColor fill = c.cell.flashing ? withOpacity(AppColors::primary, 0.12)
                        : c.inCart()    ? withOpacity(AppColors::primary, 0.04)
                                        : QColor(Qt::white);
    fillRounded(painter, rect, 16, fill,
                c.inCart() ? withOpacity(AppColors::primary, 0.55)
                           : withOpacity(AppColors::outline, 0.6),
                c.inCart() ? 2 : 1);
    // The padding is uneven, 10 at the start and 14 at the end.
    const QRect inner(rect.left() + 10, rect.top() + 10, rect.width() - 24, rect.height() - 20);
    const QRect thumb(inner.left(), inner.center().y() - 32, 64, 64);
    drawThumb(painter, c, c.mirror(thumb), 14);
    // The pill sits 6 outside the picture's top corner at the start side. The mirror takes
    // rectangles, so the point travels as one of a single pixel.
    if (c.inCart())
        drawCartPill(painter, c,
                     c.mirror(QRect(thumb.left() - 6, thumb.top() - 6, 1, 1)).topLeft());

    const QString price = c.money(c.shownPrice());
    const QFont priceFont = AppFonts::textFont(15, QFont::Bold);
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price) + 2;
    // Placed above the middle whether or not there is a promotion; the struck price goes 20 lower,
    // into the space beneath.
    const QRect priceBox(inner.right() - priceWidth + 1, inner.center().y() - 20, priceWidth, 22);
    drawLine(painter, c.mirror(priceBox), price, priceFont, c.priceColor(),
             c.mirror.align(Qt::AlignRight));
    if (c.cell.promoActive)
        drawStruck(painter, c.mirror(priceBox.translated(0, 20)), c.money(c.product().sellingPrice),
                   AppFonts::textFont(11), c.mirror.align(Qt::AlignRight));

    const int middleLeft = thumb.right() + 13;
    // The name and tags get what lies between picture and price, with 12 clear on both sides.
    const QRect middle(middleLeft, inner.center().y() - 22, priceBox.left() - 12 - middleLeft, 46);
    drawLine(painter, c.mirror(QRect(middle.left(), middle.top(), middle.width(), 20)),
             c.product().name, AppFonts::textFont(14, QFont::DemiBold), c.nameColor(),
             c.mirror.align(Qt::AlignLeft));
    const QRect tags(middle.left(), middle.top() + 26, middle.width(), 20);
    drawRowStockTag(painter, c, QRect(tags.left(), tags.top(), tags.width() / 2 + 20, 20), false,
                    Qt::AlignLeft);
    const QFont tagFont = AppFonts::textFont(11, QFont::DemiBold);
    // The same label that drawRowStockTag draws, measured again to find where the promotion tag
    // may start.
    const QString stockLabel = c.out()                        ? c.outOfStock()
                               : c.stock() == StockState::low ? c.number(c.product().stock)
                                                              : c.stockText();
    const int stockWidth = QFontMetrics(tagFont).horizontalAdvance(stockLabel) + 16;
    // The stock tag is its text plus 18 and the offset its text plus 22, so 4 pixels part the
    // tags. On a narrow cell the remaining width stops at 0 instead of going negative.
    drawPromoTag(painter, c,
                 QRect(tags.left() + stockWidth + 6, tags.top(),
                       std::max(0, tags.width() - stockWidth - 6), 20),
                 false);
    painter.setOpacity(1.0);
}

void paintStorefront(QPainter &painter, const QRect &rect, const Context &c)
{
    // Drawn in every state, unlike the card's, and tinted when the product is in the cart.
    shadow(painter, rect, 16,
           c.inCart() ? withOpacity(AppColors::primary, 0.12) : withOpacity(Qt::black, 0.04), 3);
    const QColor fill = c.cell.flashing ? withOpacity(AppColors::primary, 0.12)
                        : c.inCart()    ? withOpacity(AppColors::primary, 0.04)
                                        : QColor(Qt::white);
    fillRounded(painter, rect, 16, fill,
                c.inCart() ? withOpacity(AppColors::primary, 0.5)
                           : withOpacity(AppColors::outline, 0.6),
                c.inCart() ? 1.5 : 1);
    const QRect inner = rect.adjusted(12, 16, -12, -12);
    // Stands on the centre line, where mirroring would change nothing, so it is passed as it is.
    const QRect thumb(inner.center().x() - 36, inner.top(), 72, 72);
    drawThumb(painter, c, thumb, 20);
    if (c.inCart())
        drawCartPill(painter, c,
                     c.mirror(QRect(rect.right() - 18, rect.top() + 4, 1, 1)).topLeft());
    drawLines(painter, QRect(inner.left(), thumb.bottom() + 9, inner.width(), 32), c.product().name,
              AppFonts::textFont(13, QFont::DemiBold), c.nameColor(), 2, Qt::AlignHCenter);

    // From the bottom: the stock line, then the prices.
    const QRect stockLine(inner.left(), inner.bottom() - 17, inner.width(), 18);
    const QRgb dot = c.out()                        ? AppColors::error
                     : c.stock() == StockState::low ? AppColors::amber500
                                                    : AppColors::emerald500;
    const QRgb textColour = c.out()                        ? AppColors::error
                            : c.stock() == StockState::low ? AppColors::amber
                                                           : AppColors::muted;
    const QString stockText = c.out() ? c.outOfStock() : c.stockText();
    const QFont stockFont = AppFonts::textFont(
        11, c.out() || c.stock() == StockState::low ? QFont::Bold : QFont::Normal);
    const int percent = promoPercentOff(c.product(), c.cell.promoActive);
    const QString promoText = c.translator.trParams(
        QStringLiteral("promo.percentOff"), {{QStringLiteral("pct"), QString::number(percent)}});
    // 12 for the tag's padding and 6 for the gap before it; the gap is taken off again when the
    // tag's rectangle is made.
    const int promoWidth =
        percent > 0
            ? QFontMetrics(AppFonts::textFont(11, QFont::DemiBold)).horizontalAdvance(promoText) +
                  12 + 6
            : 0;
    // 11 is the dot of 6 and a gap of 5. When space is short the stock text is cut, while dot and
    // tag keep their size.
    const int textWidth = std::min(stockLine.width() - 11 - promoWidth,
                                   QFontMetrics(stockFont).horizontalAdvance(stockText) + 1);
    // Dot, text and tag are centred as one group: a text of 60 and a promotion of 50 make 121, so
    // the dot starts 60 left of the centre.
    const int start = stockLine.center().x() - (11 + textWidth + promoWidth) / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(dot));
    painter.drawEllipse(c.mirror(QRect(start, stockLine.center().y() - 3, 6, 6)));
    drawLine(painter, c.mirror(QRect(start + 11, stockLine.top(), textWidth, stockLine.height())),
             stockText, stockFont, QColor(textColour), c.mirror.align(Qt::AlignLeft));
    if (percent > 0)
        drawPromoTag(painter, c,
                     QRect(start + 11 + textWidth + 6, stockLine.top(), promoWidth - 6, 18), false);

    const QRect prices(inner.left(), stockLine.top() - 8 - 24, inner.width(), 24);
    const QString price = c.money(c.shownPrice());
    const QFont priceFont = AppFonts::textFont(16, QFont::Bold);
    if (c.cell.promoActive) {
        const QString struck = c.money(c.product().sellingPrice);
        const int a = QFontMetrics(priceFont).horizontalAdvance(price);
        const int b = QFontMetrics(AppFonts::textFont(11)).horizontalAdvance(struck);
        // Both prices and the gap of 5 between them are centred together.
        const int left = prices.center().x() - (a + 5 + b) / 2;
        // The box is as wide as its text and one pixel more, so mirroring the box places the text
        // and the alignment can stay as it is.
        drawLine(painter, c.mirror(QRect(left, prices.top(), a + 1, 24)), price, priceFont,
                 c.priceColor(), Qt::AlignLeft);
        drawStruck(painter, c.mirror(QRect(left + a + 5, prices.top(), b + 1, 24)), struck,
                   AppFonts::textFont(11), Qt::AlignLeft);
    } else {
        drawLine(painter, prices, price, priceFont, c.priceColor(), Qt::AlignHCenter);
    }
}

} // namespace

StockState stockStateOf(double stock)
{
    // Written as a negation so that a value that is not a number counts as out of stock too, along
    // with zero and negative stock. The limit of 10 belongs to low: 10 is low, 10.5 is in stock.
    if (!(stock > 0))
        return StockState::out;
    return stock <= 10 ? StockState::low : StockState::in;
}

int promoPercentOff(const Product &product, bool promoActive)
{
    // Also keeps the division below from a selling price of zero. For a price of 20 and a
    // promotion of 15 the result is 100 - 75 = 25; a promotion above the selling price gives a
    // negative figure, for which the callers draw no tag.
    if (!promoActive || !product.promoPrice || !(product.sellingPrice > 0))
        return 0;
    // std::round halves away from zero.
    return int(std::round(100 - *product.promoPrice / product.sellingPrice * 100));
}

// Multiplies by 31 and adds each UTF-16 unit; the unsigned type makes overflow wrap in a defined
// way, so an id gives the same index on each run. For "a2" that is 97 * 31 + 50 = 3057, and 3057 %
// 8 = 1. An empty id gives 0.
int tintIndexFor(const QString &productId)
{
    quint32 hash = 0;
    for (const QChar unit : productId)
        hash = hash * 31 + unit.unicode();
    return int(hash % kTints.size());
}

const TileTint &tintFor(const QString &productId)
{
    // The reference points into a constant table and stays valid while the program runs.
    return kTints[size_t(tintIndexFor(productId))];
}

void paintProductCell(QPainter &painter, const QRect &rect, const QString &view,
                      const ProductCell &cell, const Translator &translator,
                      const FormatContext &format)
{
    // The paint functions change opacity, pen, brush and direction; without the save and restore
    // those would leak into the next cell and the highlight ring.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const Context context{cell, translator, format, Mirror{rect}};
    // A view name that matches none of the four is painted as a card.
    if (view == ProductView::rows)
        paintRow(painter, rect, context);
    else if (view == ProductView::tiles)
        paintTile(painter, rect, context);
    else if (view == ProductView::compact)
        paintCompact(painter, rect, context);
    else if (view == ProductView::storefront)
        paintStorefront(painter, rect, context);
    else
        paintCard(painter, rect, context);
    painter.restore();
}

} // namespace corvanta
