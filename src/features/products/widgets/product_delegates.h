#pragma once

#include <QList>
#include <QPointer>
#include <QStyledItemDelegate>

#include <optional>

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

// The SKU cell of the products table: the code in capitals, monospaced, in a small light chip.
class ProductSkuDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

// The stock cell of the products table: a pill in the stock status colour with the stock and its
// unit, and under it the status dot and the status in capitals.
class ProductStockDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ProductStockDelegate(const Translator &translator, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Translator &_translator;
};

// The edit, duplicate and delete buttons of a product, in a table cell or on a card. A row's
// buttons are grey at rest and take their colour on a tint while the pointer is over them (the
// view passes mouse moves on when it tracks the mouse); a card's edit button carries its label.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The button under the pointer.
    struct Hover
    {
        int row;
        int button;
        bool operator==(const Hover &) const = default;
    };

    void paintCard(QPainter *painter, const QStyleOptionViewItem &option,
                   const QModelIndex &index) const;
    int editButtonWidth() const;
    void setHover(std::optional<Hover> hover, QWidget *viewport);

    const Translator &_translator;
    bool _card;
    const PaintedThumbs *_thumbs;
    std::optional<Hover> _hover;
    QList<QPointer<QWidget>> _watched;
};

} // namespace corvanta
