#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

class InventoryTableModel;
class Translator;

// One product of the inventory grid as a card: its tile and status, stock against the threshold
// with a bar, cost and selling price with the margin, and the stock value. The whole card opens
// the product; its edit mark only says so.
class InventoryCardDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kCardHeight = 246;

    InventoryCardDelegate(const InventoryTableModel &model, const Translator &translator,
                          QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    // The grid's cell, which a card fills less the gap between cards.
    void setCellSize(QSize size) { _cellSize = size; }

private:
    const InventoryTableModel &_model;
    const Translator &_translator;
    QSize _cellSize{276, kCardHeight + 16};
};

} // namespace corvanta
