#pragma once

#include "domain/instant.h"

#include <QAbstractItemView>

#include <functional>

namespace corvanta {

class PaintedThumbs;
class ThumbnailLoader;
class ProductGridModel;
class Translator;
struct FormatContext;

// Draws the till's products as a grid of equal cells in one of the product views. Only the cells
// in view are drawn and nothing is measured, so a catalogue of any size scrolls as fast as a
// screenful. A click on a cell reports its row through `clicked`; the view never takes the focus,
// the till's keyboard owns the keys. The cells scroll inside a padding, deepest at the bottom, so
// that the last row can be scrolled clear of the phone's floating cart button.
class ProductGridView : public QAbstractItemView
{
    Q_OBJECT

public:
    static constexpr int kPadSide = 16;
    static constexpr int kPadTop = 16;
    static constexpr int kPadBottom = 128;

    struct Shape
    {
        QString view;
        int columns = 1;
        int cellHeight = 142;
        int spacing = 12;
        bool dense = false;
        bool hoverable = true;
        // The keyboard highlight ring's corner radius.
        int ringRadius = 16;

        bool operator==(const Shape &) const = default;
    };

    ProductGridView(const Translator &translator, const FormatContext &format,
                    ThumbnailLoader *thumbnails, std::function<Instant()> shopNow,
                    QWidget *parent = nullptr);

    void setGridModel(ProductGridModel *model);
    void setShape(const Shape &shape);
    const Shape &shape() const { return _shape; }
    // The row the keyboard highlights (-1: none); it is scrolled into view when it changes.
    void setHighlightedRow(int row);
    int highlightedRow() const { return _highlighted; }

    QRect visualRect(const QModelIndex &index) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    QModelIndex indexAt(const QPoint &point) const override;
    void reset() override;

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    int horizontalOffset() const override { return 0; }
    int verticalOffset() const override;
    bool isIndexHidden(const QModelIndex &) const override { return false; }
    void setSelection(const QRect &, QItemSelectionModel::SelectionFlags) override {}
    QRegion visualRegionForSelection(const QItemSelection &) const override { return {}; }
    void updateGeometries() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void rowsInserted(const QModelIndex &parent, int start, int end) override;
    void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight,
                     const QList<int> &roles) override;

private:
    int rowCount() const;
    int gridRows() const;
    int cellWidth() const;
    QRect cellRect(int row) const;
    void setHovered(int row);

    const Translator &_translator;
    const FormatContext &_format;
    PaintedThumbs *_thumbs;
    std::function<Instant()> _shopNow;
    ProductGridModel *_model = nullptr;
    Shape _shape;
    int _highlighted = -1;
    int _hovered = -1;
};

} // namespace corvanta
