#pragma once

#include <QStyledItemDelegate>

namespace corvanta {

// What a row of the supplier book carries besides its name (the display text) and its id.
inline constexpr int kSupplierPhoneRole = Qt::UserRole + 10;
inline constexpr int kSupplierDetailRole = Qt::UserRole + 11;
inline constexpr int kSupplierOwesRole = Qt::UserRole + 12;
// "OWED" over the amount while the shop owes the supplier, the settled word otherwise.
inline constexpr int kSupplierTagRole = Qt::UserRole + 13;
inline constexpr int kSupplierAmountRole = Qt::UserRole + 14;

// A supplier of the book as one card: the letter tile, the name, the phone, the purchases line
// and what the shop owes. A wide window shows a chevron at the end; a phone shows a call button
// there instead when the supplier has a number.
class SupplierRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // `callTip` is what the call button says when the pointer rests on it.
    SupplierRowDelegate(QString callTip, QObject *parent);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void opened(int row);
    void called(int row);

private:
    QString _callTip;
};

} // namespace corvanta
