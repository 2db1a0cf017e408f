#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

inline constexpr int kPurchaseIdRole = Qt::UserRole + 1;
inline constexpr int kPurchaseSelectedRole = Qt::UserRole + 2;
inline constexpr int kPurchaseStatusRole = Qt::UserRole + 3;

// A table row as a card on narrow windows: the first cell with the fourth at the end, the third
// and second under them, and the last in the colour of the row's status.
class PurchaseCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace corvanta
