/*
 * Paints the cells of the inventory list, choosing the drawing by the model's column. The row
 * number leads to the product in the model, and the cell is first narrowed by its insets, then
 * filled with positions measured from its vertical middle. Rectangles are written left to right
 * and mirrored inside the narrowed cell for right-to-left rows. Pills, bars, badges and tiles come
 * from shared painting helpers, text from drawText.
 */
#include "features/inventory/widgets/inventory_cell_delegate.h"

#include "core/i18n/translator.h"
#include "core/shop/stock_rules.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_fonts.h"
#include "core/widgets/inventory_painting.h"
#include "core/widgets/responsive_table_or_cards.h"
#include "features/inventory/widgets/inventory_table_model.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace corvanta {

namespace {

constexpr int kCellThumb = 36;
constexpr int kCellPillHeight = 22;

// Text in a rectangle given left to right, placed and aligned for the row's direction.
void drawText(QPainter &painter, const QRect &cell, const QRect &rect,
              Qt::LayoutDirection direction, const QString &text, const QFont &font, QColor colour,
              int alignment = Qt::AlignLeft)
{
    // Mirroring happens inside `cell`, so `rect` must be in the same coordinates as the cell and
    // not relative to its corner.
    const QRect at = QStyle::visualRect(direction, cell, rect);
    painter.setFont(font);
    painter.setPen(colour);
    // Vertical centring is added here, so callers pass a horizontal alignment alone. Text too wide
    // for the rectangle ends in an ellipsis.
    painter.drawText(
        at, int(QStyle::visualAlignment(direction, Qt::Alignment(alignment))) | Qt::AlignVCenter,
        QFontMetrics(font).elidedText(text, Qt::ElideRight, at.width()));
}

} // namespace

// Model and translator are kept by reference and must outlive the delegate.
InventoryCellDelegate::InventoryCellDelegate(const InventoryTableModel &model,
                                             const Translator &translator, QObject *parent)
    : QStyledItemDelegate(parent)
    , _model(model)
    , _translator(translator)
{}

void InventoryCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    // Covers an invalid index, whose row is -1, and a row past the model's end, before the product
    // is looked up.
    if (index.row() < 0 || index.row() >= _model.rowCount())
        return;
    const Product &product = _model.productAt(index.row());
    const StockStatus status = stockStatusOf(product);
    const Qt::LayoutDirection direction = option.direction;
    // Leading and trailing mean reading order, not left and right. The first column has the wide
    // inset at its leading side and the last at its trailing side.
    const int leading = index.column() == 0 ? kRowEnd : kCellInset;
    const int trailing = index.column() == _model.columnCount() - 1 ? kRowEnd : kCellInset;
    const bool rightToLeft = direction == Qt::RightToLeft;
    // Right to left swaps the two insets, since the first column then stands at the right. A first
    // column 200 wide keeps 200 - 18 - 8 = 174 for content, with the 18 taken off the left or the
    // right by direction.
    const QRect cell = option.rect.adjusted(rightToLeft ? trailing : leading, 0,
                                            -(rightToLeft ? leading : trailing), 0);
    // Gets the untouched option rather than the narrowed cell, so the insets do not shorten the
    // rule.
    paintRowRule(painter, option, QColor(AppColors::rowHairline));
    painter->save();
    painter->setLayoutDirection(direction);
    const int middle = cell.center().y();
    switch (InventoryTableModel::Column(index.column())) {
    case InventoryTableModel::product: {
        paintInventoryThumb(
            *painter,
            QStyle::visualRect(direction, cell,
                               {cell.left(), middle - kCellThumb / 2, kCellThumb, kCellThumb}),
            product.sku);
        // Text starts 12 after the tile. The name takes the 20 pixels down to the middle and the
        // second line starts one below it, so the two do not overlap.
        const int left = cell.left() + kCellThumb + 12;
        const int width = cell.right() - left;
        drawText(*painter, cell, {left, middle - 19, width, 20}, direction, product.name,
                 AppFonts::textFont(14, QFont::DemiBold), QColor(AppColors::text));
        // The category is shown after a SKU and not by itself: "A1" in "Tea" gives "A1 · Tea",
        // while a product without a SKU shows the placeholder even if it has a category. The
        // category may be absent, so it is tested before it is read.
        QString second = _translator.tr(QStringLiteral("inventory.noSku"));
        if (!product.sku.isEmpty()) {
            second = product.sku;
            if (product.category && !product.category->isEmpty())
                second += QStringLiteral(" · ") + *product.category;
        }
        drawText(*painter, cell, {left, middle + 1, width, 18}, direction, second,
                 AppFonts::textFont(12), QColor(AppColors::muted));
        break;
    }
    case InventoryTableModel::status: {
        // The pill's width comes from its text, so a one-pixel marker is mirrored to find the edge
        // it starts from.
        const QRect start =
            QStyle::visualRect(direction, cell, {cell.left(), middle - kCellPillHeight / 2, 1, 1});
        // The label is the model's own display text for this cell, so the wording is kept in one
        // place.
        paintStatusPill(
            *painter, {start.left(), middle - kCellPillHeight / 2}, kCellPillHeight, status,
            _model.data(_model.index(index.row(), InventoryTableModel::status), Qt::DisplayRole)
                .toString(),
            direction);
        break;
    }
    case InventoryTableModel::stock: {
        const QFont strong = AppFonts::textFont(14, QFont::Bold);
        const QString threshold = _translator.tr(QStringLiteral("inventory.minShort")) +
                                  QLatin1Char(' ') + QString::number(product.lowStockThreshold);
        drawText(*painter, cell, {cell.left(), middle - 18, cell.width() / 2, 20}, direction,
                 formatStock(product.unit, product.stock), strong, QColor(AppColors::text));
        // The second half is what the first leaves, so an odd pixel is not lost: 175 splits into
        // 87 and 88. Both halves elide on their own and cannot run into each other.
        drawText(*painter, cell,
                 {cell.left() + cell.width() / 2, middle - 18, cell.width() - cell.width() / 2, 20},
                 direction, threshold, AppFonts::textFont(12), QColor(AppColors::faint),
                 Qt::AlignRight);
        // Starts 6 below the text line, which ends at middle + 2, and spans the whole narrowed
        // cell.
        paintStockBar(
            *painter,
            QStyle::visualRect(direction, cell, {cell.left(), middle + 8, cell.width(), 6}),
            product.stock, product.lowStockThreshold, status);
        break;
    }
    case InventoryTableModel::margin: {
        // Marks the trailing edge, from which the badge is anchored, whatever its width.
        const QRect end = QStyle::visualRect(direction, cell, {cell.right(), middle - 12, 1, 24});
        paintMarginBadge(*painter,
                         {direction == Qt::RightToLeft ? end.left() : end.right(), middle - 12}, 24,
                         marginOf(product.costPrice, product.sellingPrice), direction);
        break;
    }
    case InventoryTableModel::actions: {
        const QRect end = QStyle::visualRect(direction, cell, {cell.right(), middle, 1, 1});
        // The word beside the edit mark is the cell's display text from the model.
        paintEditAction(*painter, {direction == Qt::RightToLeft ? end.left() : end.right(), middle},
                        index.data().toString(), direction);
        break;
    }
    case InventoryTableModel::prices: {
        // The selling price stands out from the cost: darker and bolder.
        const QFont costFont = AppFonts::textFont(13);
        const QFont sellFont = AppFonts::textFont(14, QFont::Bold);
        const QString cost = _model.money(product.costPrice) + QStringLiteral(" · ");
        // The separator is measured with the cost, so the selling price follows directly. The cap
        // keeps the rest from going negative: in a cell 120 wide, a cost of 70 leaves 50 for the
        // selling price, and a cost of 140 is cut to 120 and leaves 0.
        const int costWidth =
            std::min(QFontMetrics(costFont).horizontalAdvance(cost), cell.width());
        drawText(*painter, cell, {cell.left(), middle - 10, costWidth, 20}, direction, cost,
                 costFont, QColor(AppColors::muted));
        drawText(*painter, cell,
                 {cell.left() + costWidth, middle - 10, cell.width() - costWidth, 20}, direction,
                 _model.money(product.sellingPrice), sellFont, QColor(AppColors::text));
        break;
    }
    case InventoryTableModel::columnCount_:
        // The base class must get the painter in its original state, so restore() comes first; the
        // return then avoids a second restore() without a matching save().
        painter->restore();
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // Reached by the other cases through their breaks. A column value matching no case also ends
    // here, with just the row rule drawn.
    painter->restore();
}

} // namespace corvanta
