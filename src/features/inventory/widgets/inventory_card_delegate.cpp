/*
 * Paints one product as a card in a grid cell, working from the cell inwards: the gap comes off
 * first, then the padding, and the header, stock, pricing and footer blocks are placed in what is
 * left. The product comes from the model by row number, while size and layout direction come from
 * the view's option and the stored cell size. Geometry is written left to right and goes through
 * CardPainter, which mirrors it for right-to-left windows. Where a helper returns the width it
 * painted, that call has to come before the text laid out beside it.
 */
#include "features/inventory/widgets/inventory_card_delegate.h"

#include "core/i18n/translator.h"
#include "core/shop/stock_rules.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/theme/app_icons.h"
#include "core/widgets/inventory_painting.h"
#include "features/inventory/widgets/inventory_table_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace corvanta {

namespace {

constexpr int kPadding = 20;
constexpr int kGap = 16; // between cards, shared half and half by neighbours
constexpr int kCardThumb = 44;
constexpr int kCardPillHeight = 20;
constexpr int kBarHeight = 6;
constexpr qreal kRadius = 14;

// Picks the translation key for the status pill. The switch has no default, so a compiler can warn
// when a new status is not handled; until then such a value would be labelled as in stock.
QString statusLabelKey(StockStatus status)
{
    switch (status) {
    case StockStatus::out:
        return QStringLiteral("inventory.outOfStock");
    case StockStatus::low:
        return QStringLiteral("inventory.lowStockShort");
    case StockStatus::ok:
        break;
    }
    return QStringLiteral("inventory.inStock");
}

// Draws left-to-right geometry mirrored for right-to-left windows.
class CardPainter
{
public:
    // Holds the painter by reference and the card as a copy, so it must not outlive the paint call
    // that made it.
    CardPainter(QPainter &painter, const QRect &card, Qt::LayoutDirection direction)
        : _painter(painter)
        , _card(card)
        , _direction(direction)
    {}

    // Mirrors a rectangle inside the card and leaves it unchanged for left to right. In a card
    // spanning x 0 to 219, a tile at 0 to 43 moves to 176 to 219 when the direction is right to
    // left.
    QRect place(const QRect &rect) const { return QStyle::visualRect(_direction, _card, rect); }
    // Takes the rectangle and alignment as for left to right and flips both. With `elide` off the
    // text is drawn whole, for callers that measured it to size the rectangle.
    void text(const QRect &rect, int alignment, const QString &text, const QFont &font,
              QColor colour, bool elide = true)
    {
        const QRect at = place(rect);
        _painter.setFont(font);
        _painter.setPen(colour);
        const QString shown =
            elide ? QFontMetrics(font).elidedText(text, Qt::ElideRight, at.width()) : text;
        // visualAlignment marks its result as absolute, so the painter, which has a layout
        // direction of its own, does not flip left and right a second time.
        _painter.drawText(at, int(QStyle::visualAlignment(_direction, Qt::Alignment(alignment))),
                          shown);
    }
    void hairline(int y)
    {
        _painter.setPen(QPen(QColor(AppColors::outline), 1));
        _painter.drawLine(_card.left(), y, _card.right(), y);
    }

private:
    QPainter &_painter;
    QRect _card;
    Qt::LayoutDirection _direction;
};

} // namespace

// Keeps references to the model and the translator, so both have to outlive the delegate.
InventoryCardDelegate::InventoryCardDelegate(const InventoryTableModel &model,
                                             const Translator &translator, QObject *parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _translator(translator)
{}

// Gives the same size for any index, so the grid stays regular. The initial 276 by 262 cell leaves
// a card of 260 by 246 once the gap is taken off. setCellSize just stores a new size and emits no
// sizeHintChanged, so the view has to be laid out again by whoever calls it.
QSize InventoryCardDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return _cellSize;
}

void InventoryCardDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // An invalid index has row -1. Leaving here, before save(), keeps save and restore paired.
    if (index.row() < 0 || index.row() >= _model.rowCount())
        return;
    const Product &product = _model.productAt(index.row());
    const Qt::LayoutDirection direction = option.direction;
    // Half the gap comes off at each side, so two neighbouring cards stand 8 + 8 = 16 apart.
    const QRect outer = option.rect.adjusted(kGap / 2, kGap / 2, -kGap / 2, -kGap / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(QColor(AppColors::listBorder), 1));
    painter->setBrush(QColor((option.state & QStyle::State_MouseOver) ? AppColors::surfaceHover
                                                                      : AppColors::surface));
    // The half-pixel inset puts the one-pixel border on pixel centres, which keeps its straight
    // edges sharp under antialiasing.
    painter->drawRoundedRect(QRectF(outer).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
    painter->setLayoutDirection(direction);

    // Content area inside the padding: a card of 260 by 246 leaves 220 by 206.
    const QRect card = outer.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    CardPainter draw(*painter, card, direction);
    const StockStatus status = stockStatusOf(product);
    const QColor text(AppColors::text);
    const QColor muted(AppColors::muted);
    const QFont caption = AppFonts::textFont(10, QFont::Bold);
    const QFont body = AppFonts::textFont(13);
    const QFont strong = AppFonts::textFont(14, QFont::Bold);

    // Header: tile, status and SKU, the name under them.
    const int x = card.left();
    const int y = card.top();
    paintInventoryThumb(*painter, draw.place({x, y, kCardThumb, kCardThumb}), product.sku);
    const int textLeft = x + kCardThumb + 12;
    // The pill's width is not known until it is painted, so a one-pixel-wide marker is mirrored
    // instead and gives the edge the pill starts from in either direction.
    const QRect pillAt = draw.place({textLeft, y, 1, kCardPillHeight});
    const int pillWidth = paintStatusPill(
        *painter,
        direction == Qt::RightToLeft ? QPoint(pillAt.right(), y) : QPoint(pillAt.left(), y),
        kCardPillHeight, status, _translator.tr(statusLabelKey(status)), direction);
    const QString sku = product.sku.isEmpty() ? _translator.tr(QStringLiteral("inventory.noSku"))
                                              : product.sku.toUpper();
    // The SKU starts 8 after the painted pill, so a longer status in another language pushes it
    // along and leaves it less room before it is elided.
    const int skuLeft = textLeft + pillWidth + 8;
    draw.text({skuLeft, y, card.right() - skuLeft, kCardPillHeight},
              Qt::AlignLeft | Qt::AlignVCenter, sku, caption, muted);
    draw.text({textLeft, y + kCardPillHeight + 4, card.right() - textLeft, 20},
              Qt::AlignLeft | Qt::AlignVCenter, product.name, strong, text);

    // The four blocks spread over the card's height.
    const int headerHeight = kCardThumb;
    const int stockHeight = 40;
    const int pricingHeight = 46;
    const int footerHeight = 22;
    // Height left over after the four blocks, shared among the three spaces between them. For a
    // content height of 206 it is (206 - 44 - 40 - 46 - 22) / 3 = 18, which puts the stock at 62,
    // the pricing at 120 and the footer at 184 from the top. In a card too low for the blocks it
    // stays at 0 rather than turning negative.
    const int spare =
        std::max(0, card.height() - headerHeight - stockHeight - pricingHeight - footerHeight) / 3;
    const int stockTop = y + headerHeight + spare;
    const int pricingTop = stockTop + stockHeight + spare;
    // Measured from the bottom, so pixels lost in the division by three do not lift the footer.
    // QRect::bottom() is the last row inside the rectangle, hence the + 1.
    const int footerTop = card.bottom() + 1 - footerHeight;

    // Stock against the threshold, and its bar.
    draw.text({x, stockTop, card.width() / 2, 20}, Qt::AlignLeft | Qt::AlignVCenter,
              _translator.tr(QStringLiteral("inventory.stockSection")).toUpper(), caption, muted);
    const QString threshold = QStringLiteral(" / ") + QString::number(product.lowStockThreshold) +
                              QLatin1Char(' ') +
                              _translator.tr(QStringLiteral("inventory.minShort"));
    const QFont faint = AppFonts::textFont(12);
    // The threshold is measured first and drawn without eliding; the 2 extra pixels are slack for
    // the measurement. The stock figure then gets what remains.
    const int thresholdWidth = QFontMetrics(faint).horizontalAdvance(threshold) + 2;
    draw.text({card.right() + 1 - thresholdWidth, stockTop, thresholdWidth, 20},
              Qt::AlignRight | Qt::AlignVCenter, threshold, faint, QColor(AppColors::faint), false);
    const int stockRight = card.right() + 1 - thresholdWidth;
    // Runs from the card's middle to the start of the threshold and is aligned towards it, so the
    // two read as one figure. With 220 of width and a threshold 60 wide, the stock has 160 - 110 =
    // 50 before it is elided.
    draw.text({x + card.width() / 2, stockTop, stockRight - x - card.width() / 2, 20},
              Qt::AlignRight | Qt::AlignVCenter, formatStock(product.unit, product.stock), strong,
              text);
    paintStockBar(*painter, draw.place({x, stockTop + 28, card.width(), kBarHeight}), product.stock,
                  product.lowStockThreshold, status);

    // Prices and the margin, under a hairline.
    draw.hairline(pricingTop);
    // Keeps 80 free at the trailing end for the margin badge and halves the rest: 220 wide gives
    // two price columns of 70.
    const int cellWidth = (card.width() - 80) / 2;
    const int priceTop = pricingTop + 10;
    draw.text({x, priceTop, cellWidth, 16}, Qt::AlignLeft | Qt::AlignVCenter,
              _translator.tr(QStringLiteral("inventory.cost")).toUpper(), caption, muted);
    draw.text({x, priceTop + 16, cellWidth, 20}, Qt::AlignLeft | Qt::AlignVCenter,
              _model.money(product.costPrice), body, QColor(AppColors::textSoft));
    draw.text({x + cellWidth, priceTop, cellWidth, 16}, Qt::AlignLeft | Qt::AlignVCenter,
              _translator.tr(QStringLiteral("inventory.sell")).toUpper(), caption, muted);
    draw.text({x + cellWidth, priceTop + 16, cellWidth, 20}, Qt::AlignLeft | Qt::AlignVCenter,
              _model.money(product.sellingPrice), strong, text);
    // A one-pixel marker at the trailing edge, mirrored like the pill's, because the badge is
    // anchored by its outer end.
    const QRect badgeEnd = draw.place({card.right(), priceTop + 6, 1, 24});
    paintMarginBadge(*painter,
                     direction == Qt::RightToLeft ? QPoint(badgeEnd.left(), priceTop + 6)
                                                  : QPoint(badgeEnd.right(), priceTop + 6),
                     24, marginOf(product.costPrice, product.sellingPrice), direction);

    // Stock value, and the edit mark.
    const QRect editEnd = draw.place({card.right(), footerTop, 1, footerHeight});
    // Painted before the stock value because its width, which depends on the translated word,
    // limits that text.
    const int editWidth =
        paintEditAction(*painter,
                        {direction == Qt::RightToLeft ? editEnd.left() : editEnd.right(),
                         footerTop + footerHeight / 2},
                        _translator.tr(QStringLiteral("common.edit")), direction);
    // The value is counted at cost price, not at selling price.
    draw.text({x, footerTop, card.width() - editWidth - 8, footerHeight},
              Qt::AlignLeft | Qt::AlignVCenter,
              _translator.tr(QStringLiteral("inventory.stockValue")) + QLatin1Char(' ') +
                  _model.total(product.stock * product.costPrice),
              body, muted);
    painter->restore();
}

} // namespace corvanta
