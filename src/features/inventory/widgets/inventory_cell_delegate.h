#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

class InventoryTableModel;
class Translator;

// The drawn cells of the inventory list: the product with its tile, name, SKU and category; the
// status pill; the stock with its threshold and bar; the margin badge. Other cells are text.
class InventoryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    InventoryCellDelegate(const InventoryTableModel &model, const Translator &translator,
                          QObject *parent = nullptr);

    // The room a cell keeps free at each side of its content: columns stand 16 apart, and the
    // row keeps 18 at its two ends.
    static constexpr int kCellInset = 8;
    static constexpr int kRowEnd = 18;
    // The width of a column whose content is `content` wide; `rowEnd` for the last column.
    static constexpr int columnFor(int content, bool rowEnd = false)
    {
        return content + kCellInset + (rowEnd ? kRowEnd : kCellInset);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const InventoryTableModel &_model;
    const Translator &_translator;
};

} // namespace corvanta
