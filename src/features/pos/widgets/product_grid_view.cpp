/*
 * Paints the products straight onto the viewport, working out each cell from its row number, the
 * shape and the scroll offset instead of storing positions. cellRect maps a row to pixels and
 * indexAt maps pixels back, so both must agree on padding, spacing and mirroring. The scroll range
 * comes from the same figures and is renewed by updateGeometries after a change of shape, size or
 * row count. Hover, highlight and model signals only mark areas for repainting; paintEvent then
 * asks the model for the current product, quantity and flash.
 */
#include "features/pos/widgets/product_grid_view.h"

#include "core/widgets/product_thumb.h"

#include "domain/product.h"
#include "features/pos/widgets/product_grid_model.h"
#include "features/pos/widgets/product_views.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace corvanta {

namespace {

bool promoActiveAt(const Product &product, Instant now)
{
    if (!product.promoPrice)
        return false;
    return promoStatus({product.promoPrice, product.sellingPrice, product.promoStartsAt,
                        product.promoEndsAt},
                       now) == PromoStatus::active;
}

} // namespace

ProductGridView::ProductGridView(const Translator &translator, const FormatContext &format,
                                 ThumbnailLoader *thumbnails, std::function<Instant()> shopNow,
                                 QWidget *parent)
    : QAbstractItemView(parent)
    , _translator(translator)
    , _format(format)
    , _thumbs(new PaintedThumbs(thumbnails, viewport()))
    , _shopNow(std::move(shopNow))
{
    setObjectName(QStringLiteral("posProductGrid"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(NoSelection);
    setEditTriggers(NoEditTriggers);
    // Without tracking, move events would come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollMode(ScrollPerPixel);
    // paintEvent leaves the gaps between cells unpainted, so Qt has to clear the background first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, false);
    viewport()->setCursor(Qt::PointingHandCursor);
}

void ProductGridView::setGridModel(ProductGridModel *model)
{
    // Set before setModel, which resets the view: the reset counts rows through this pointer.
    _model = model;
    setModel(model);
}

void ProductGridView::setShape(const Shape &shape)
{
    if (shape == _shape)
        return;
    _shape = shape;
    // At least one column, because gridRows, cellWidth and cellRect divide by it.
    _shape.columns = std::max(1, _shape.columns);
    updateGeometries();
    viewport()->update();
}

void ProductGridView::setHighlightedRow(int row)
{
    if (row == _highlighted)
        return;
    const int old = std::exchange(_highlighted, row);
    // The list may have shrunk since the old row was highlighted.
    if (old >= 0 && old < rowCount())
        viewport()->update(cellRect(old).adjusted(-3, -3, 3, 3));
    if (row >= 0 && row < rowCount()) {
        // Scrolling comes before the update, since cellRect depends on the scroll offset.
        scrollTo(model()->index(row, 0), PositionAtCenter);
        viewport()->update(cellRect(row).adjusted(-3, -3, 3, 3));
    }
}

int ProductGridView::rowCount() const
{
    return _model ? _model->rowCount() : 0;
}

int ProductGridView::gridRows() const
{
    // Rounded up, so a partly filled last line counts: 10 products in 4 columns give (10 + 3) / 4
    // = 3.
    return (rowCount() + _shape.columns - 1) / _shape.columns;
}

int ProductGridView::cellWidth() const
{
    // A viewport of 800 with 4 columns and spacing 12 leaves 800 - 32 - 36 = 732, so 183 for each
    // cell. Pixels lost in the division stay empty at the right.
    const int free = viewport()->width() - 2 * kPadSide - (_shape.columns - 1) * _shape.spacing;
    return std::max(1, free / _shape.columns);
}

QRect ProductGridView::cellRect(int row) const
{
    const int line = row / _shape.columns;
    int column = row % _shape.columns;
    if (layoutDirection() == Qt::RightToLeft)
        column = _shape.columns - 1 - column;
    const int width = cellWidth();
    return {kPadSide + column * (width + _shape.spacing),
            kPadTop + line * (_shape.cellHeight + _shape.spacing) - verticalOffset(), width,
            _shape.cellHeight};
}

QRect ProductGridView::visualRect(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    return cellRect(index.row());
}

void ProductGridView::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    const int pitch = _shape.cellHeight + _shape.spacing;
    const int top = kPadTop + index.row() / _shape.columns * pitch;
    const int bottom = top + _shape.cellHeight;
    const int height = viewport()->height();
    QScrollBar *bar = verticalScrollBar();
    // A cell already in full view is left where it is. Otherwise a cell at 1000, 142 high in a
    // viewport of 600, scrolls to 1000 - 229 = 771, and the bar limits the value to its range.
    if (hint == PositionAtCenter) {
        if (top < bar->value() || bottom > bar->value() + height)
            bar->setValue(top - (height - _shape.cellHeight) / 2);
    } else if (top < bar->value()) {
        bar->setValue(top);
    } else if (bottom > bar->value() + height) {
        bar->setValue(bottom - height);
    }
}

QModelIndex ProductGridView::indexAt(const QPoint &point) const
{
    if (!_model || rowCount() == 0)
        return {};
    const int pitchY = _shape.cellHeight + _shape.spacing;
    const int y = point.y() + verticalOffset() - kPadTop;
    const int line = y / pitchY;
    if (y < 0 || y % pitchY >= _shape.cellHeight)
        return {};
    const int pitchX = cellWidth() + _shape.spacing;
    int x = point.x() - kPadSide;
    // Reflects the point within the width of the columns, without the padding: with 4 columns of
    // 183 and spacing 12, x 0 becomes 767, which is column 3.
    if (layoutDirection() == Qt::RightToLeft)
        x = _shape.columns * pitchX - _shape.spacing - 1 - x;
    if (x < 0 || x % pitchX >= cellWidth())
        return {};
    const int column = x / pitchX;
    const int row = line * _shape.columns + column;
    // The last line may have fewer products than columns.
    if (column >= _shape.columns || row >= rowCount())
        return {};
    return _model->index(row, 0);
}

void ProductGridView::reset()
{
    // After a reset the old row number may stand for another product. The highlight is left to
    // setHighlightedRow.
    _hovered = -1;
    QAbstractItemView::reset();
    updateGeometries();
    viewport()->update();
}

QModelIndex ProductGridView::moveCursor(CursorAction, Qt::KeyboardModifiers)
{
    // There is no current cell to move: the highlight comes from outside through
    // setHighlightedRow.
    return {};
}

int ProductGridView::verticalOffset() const
{
    return verticalScrollBar()->value();
}

void ProductGridView::updateGeometries()
{
    const int pitch = _shape.cellHeight + _shape.spacing;
    const int rows = gridRows();
    // The last line has no spacing below it. Three lines of pitch 154 make 16 + 462 - 12 + 128 =
    // 594, so a viewport of 400 scrolls by up to 194.
    const int total = rows > 0 ? kPadTop + rows * pitch - _shape.spacing + kPadBottom : 0;
    QScrollBar *bar = verticalScrollBar();
    bar->setRange(0, std::max(0, total - viewport()->height()));
    bar->setPageStep(viewport()->height());
    bar->setSingleStep(std::max(1, pitch / 3));
    QAbstractItemView::updateGeometries();
}

void ProductGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractItemView::resizeEvent(event);
    updateGeometries();
}

void ProductGridView::paintEvent(QPaintEvent *event)
{
    if (!_model || rowCount() == 0)
        return;
    QPainter painter(viewport());
    const QRect area = event->rect();
    const int pitch = _shape.cellHeight + _shape.spacing;
    const int firstLine = std::max(0, (area.top() + verticalOffset() - kPadTop) / pitch);
    const int lastLine =
        std::min(gridRows() - 1, (area.bottom() + verticalOffset() - kPadTop) / pitch);
    // Read once, so all cells of a repaint judge their promotions at the same moment.
    const Instant now = _shopNow();
    for (int line = firstLine; line <= lastLine; ++line) {
        for (int column = 0; column < _shape.columns; ++column) {
            const int row = line * _shape.columns + column;
            if (row >= rowCount())
                break;
            const QRect rect = cellRect(row);
            if (!rect.intersects(area))
                continue;
            const Product &product = _model->productAt(row);
            const ProductCell cell{.product = product,
                                   .quantity = _model->quantityAt(row),
                                   .flashing = _model->isFlashing(row),
                                   .promoActive = promoActiveAt(product, now),
                                   .hovered = _shape.hoverable && row == _hovered,
                                   .dense = _shape.dense,
                                   .thumbs = _thumbs};
            paintProductCell(painter, rect, _shape.view, cell, _translator, _format);
            // Drawn after the cell, or the cell's fill would cover it; the inset of 1 keeps the
            // stroke of 2 inside.
            if (row == _highlighted) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
                painter.setBrush(Qt::NoBrush);
                painter.drawRoundedRect(QRectF(rect).adjusted(1, 1, -1, -1), _shape.ringRadius,
                                        _shape.ringRadius);
                painter.restore();
            }
        }
    }
}

void ProductGridView::rowsInserted(const QModelIndex &parent, int start, int end)
{
    QAbstractItemView::rowsInserted(parent, start, end);
    // Only the range grows; the scroll value stays, so the cells in view do not move.
    updateGeometries();
    viewport()->update();
}

void ProductGridView::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                                  const QList<int> &)
{
    // A row scrolled out of view gives a rectangle outside the viewport, which costs no painting.
    if (topLeft.row() == bottomRight.row())
        viewport()->update(cellRect(topLeft.row()));
    else
        viewport()->update();
}

void ProductGridView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    setHovered(index.isValid() ? index.row() : -1);
    QAbstractItemView::mouseMoveEvent(event);
}

void ProductGridView::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QAbstractItemView::leaveEvent(event);
}

void ProductGridView::setHovered(int row)
{
    if (row == _hovered || !_shape.hoverable)
        return;
    const int old = std::exchange(_hovered, row);
    for (const int each : {old, row}) {
        // The margin takes in the hovered card's shadow, which reaches 3 pixels to the sides and 7
        // below the cell.
        if (each >= 0 && each < rowCount())
            viewport()->update(cellRect(each).adjusted(-4, -4, 4, 8));
    }
}

} // namespace corvanta
