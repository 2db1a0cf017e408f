#pragma once

#include "domain/stock_purchase.h"

#include <QList>
#include <QStyledItemDelegate>

#include <functional>

class QStandardItemModel;

namespace corvanta {

class Translator;
struct AppTableColumn;
struct FormatContext;

// The columns of the purchase table; the model holds them in this order.
QList<AppTableColumn> purchaseColumns(const Translator &translator);
// One row per purchase; a row chosen for a bulk payment carries a check mark and the
// "selected" role.
void fillPurchaseRows(QStandardItemModel &model, const QList<StockPurchase> &purchases,
                      const Translator &translator, const FormatContext &format,
                      const std::function<bool(const QString &)> &isSelected);

inline constexpr int kPurchaseIdRole = Qt::UserRole + 1;
inline constexpr int kPurchaseSelectedRole = Qt::UserRole + 2;
inline constexpr int kPurchaseStatusRole = Qt::UserRole + 3;

// A purchase as a card on narrow windows: vendor and total, the date and invoice, the status.
class PurchaseCardDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
};

} // namespace corvanta
