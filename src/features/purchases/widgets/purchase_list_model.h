#pragma once

#include "domain/stock_purchase.h"

#include <QAbstractListModel>
#include <QSet>

#include <functional>
#include <optional>

namespace corvanta {

class Translator;
struct FormatContext;

// The vendor's name, or the words for a purchase without one.
QString purchaseVendor(const StockPurchase &purchase, const Translator &translator);

// The words of a purchase card.
struct PurchaseCardText
{
    QString vendor;
    // The payment status, upper-cased, for its badge.
    QString status;
    // The date, the invoice number and who recorded it, as far as they are known.
    QString meta;
    // The total as money going out.
    QString total;
    // What is still owed, while anything is.
    std::optional<QString> due;
    QString notes;
};

PurchaseCardText purchaseCardText(const StockPurchase &purchase, const Translator &translator,
                                  const FormatContext &format);

// The loaded page of purchases, one row a purchase, with what the bulk payment's choosing adds:
// whether choosing is on and which purchases are chosen. A new page of the same purchases, or a
// change of the choice, updates the rows it touches in place.
class PurchaseListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        // Chosen for the bulk payment.
        SelectedRole,
        // Still owes something, so it can be chosen.
        PayableRole,
    };

    explicit PurchaseListModel(const Translator &translator, QObject *parent = nullptr);

    void setPurchases(const QList<StockPurchase> &purchases);
    void setSelection(bool selecting, QSet<QString> selected);

    const StockPurchase &purchaseAt(int row) const { return _purchases.at(row); }
    bool selecting() const { return _selecting; }
    bool isSelected(int row) const { return _selected.contains(_purchases.at(row).id); }
    static bool isPayable(const StockPurchase &purchase) { return purchase.outstanding() > 0; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    void touchRows(const std::function<bool(int row)> &changed);

    const Translator &_translator;
    QList<StockPurchase> _purchases;
    bool _selecting = false;
    QSet<QString> _selected;
};

} // namespace corvanta
