#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

// A print-sticker button drawn in a table cell: the print icon and the cell's text at the end of
// the cell. Emits the row when the button is clicked.
class StickerButtonDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

    // Where the button of a cell is.
    QRect buttonRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;

Q_SIGNALS:
    void triggered(int row);
};

} // namespace corvanta
