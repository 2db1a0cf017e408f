#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

class PaintedThumbs;
class Translator;

enum class ProductAction { edit, duplicate, remove };

// The name cell of the products table: the product's picture (a tile in the stock status colour
// without one), the name and, when the product has one, its barcode under it.
class ProductNameDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ProductNameDelegate(const PaintedThumbs *thumbs, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const PaintedThumbs *_thumbs;
};

// The edit, duplicate and delete buttons of a product, in a table cell or on a card.
class ProductActionsDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // A card shows the whole product; a cell only the buttons.
    ProductActionsDelegate(const Translator &translator, bool card, const PaintedThumbs *thumbs,
                           QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

    // Where the buttons of an item in `itemRect` are, in the order edit, duplicate, delete.
    QList<QRect> buttonRects(const QRect &itemRect, Qt::LayoutDirection direction) const;

Q_SIGNALS:
    void triggered(int row, ProductAction action);

private:
    void paintCard(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;

    const Translator &_translator;
    bool _card;
    const PaintedThumbs *_thumbs;
};

} // namespace corvanta
