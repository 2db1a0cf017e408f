/*
 * Holds the loaded purchases and the choice for a bulk payment, and turns a purchase into the
 * words of its card. setPurchases and setSelection store the new state first and then let
 * touchRows announce the rows that differ; only another set or order of ids resets the model. The
 * choice is kept by id, apart from the rows, so it stays as it is when a new page comes in.
 */
#include "features/purchases/widgets/purchase_list_model.h"

#include "core/i18n/translator.h"
#include "core/shop/money_format.h"
#include "core/shop/shop_time.h"

namespace corvanta {

namespace {

// Decides whether a row is announced as changed. A field newly shown on the card has to be added
// here, or a card keeps its old look when only that field changes.
bool samePurchase(const StockPurchase &a, const StockPurchase &b)
{
    return a.id == b.id && a.vendorName == b.vendorName && a.invoiceNumber == b.invoiceNumber &&
           a.purchaseDate == b.purchaseDate && a.totalAmount == b.totalAmount &&
           a.paidAmount == b.paidAmount && a.paymentStatus == b.paymentStatus &&
           a.userName == b.userName && a.notes == b.notes;
}

} // namespace

QString purchaseVendor(const StockPurchase &purchase, const Translator &translator)
{
    // A name of nothing but spaces counts as missing.
    const QString vendor = purchase.vendorName.value_or(QString()).trimmed();
    return vendor.isEmpty() ? translator.tr(QStringLiteral("purchases.noVendor")) : vendor;
}

PurchaseCardText purchaseCardText(const StockPurchase &purchase, const Translator &translator,
                                  const FormatContext &format)
{
    PurchaseCardText text;
    text.vendor = purchaseVendor(purchase, translator);
    text.status =
        translator.tr(QStringLiteral("purchases.status.") + purchase.paymentStatus).toUpper();
    // The date comes first, then only the parts that are not blank, so no separator is left
    // dangling.
    QStringList meta{formatShopDate(purchase.purchaseDate, format.language)};
    const QString invoice = purchase.invoiceNumber.value_or(QString()).trimmed();
    if (!invoice.isEmpty())
        meta << u'#' + invoice;
    const QString user = purchase.userName.value_or(QString()).trimmed();
    if (!user.isEmpty())
        meta << translator.tr(QStringLiteral("activity.by")) + u' ' + user;
    text.meta = meta.join(QStringLiteral(" · "));
    // Puts a real minus sign, not a hyphen, before the formatted total.
    text.total = QChar(0x2212) + formatTotal(purchase.totalAmount, format);
    // With nothing outstanding, due stays unset, and the delegate then centres the total.
    if (const double outstanding = purchase.outstanding(); outstanding > 0) {
        text.due = translator.tr(QStringLiteral("purchases.due")) + QStringLiteral(": ") +
                   formatTotal(outstanding, format);
    }
    text.notes = purchase.notes.value_or(QString()).simplified();
    return text;
}

PurchaseListModel::PurchaseListModel(const Translator &translator, QObject *parent)
    : QAbstractListModel(parent)
    , _translator(translator)
{}

void PurchaseListModel::setPurchases(const QList<StockPurchase> &purchases)
{
    // The ids must match in order too: going from A, B to B, A is a reset. The sizes are compared
    // first because std::equal reads as many elements from the second list as the first one has.
    const bool sameRows =
        purchases.size() == _purchases.size() &&
        std::equal(purchases.begin(), purchases.end(), _purchases.begin(),
                   [](const StockPurchase &a, const StockPurchase &b) { return a.id == b.id; });
    if (!sameRows) {
        beginResetModel();
        _purchases = purchases;
        endResetModel();
        return;
    }
    // The new list is in place before any signal goes out, as a view may read the model while
    // handling it. The old one is kept just for the comparison.
    const QList<StockPurchase> old = std::exchange(_purchases, purchases);
    touchRows([&](int row) { return !samePurchase(old.at(row), _purchases.at(row)); });
}

void PurchaseListModel::setSelection(bool selecting, QSet<QString> selected)
{
    // Switching the mode changes every row, since each swaps its tile for a choice box or back.
    // Otherwise only rows whose id entered or left the choice are touched.
    const bool modeChanged = selecting != _selecting;
    const QSet<QString> old = std::exchange(_selected, std::move(selected));
    _selecting = selecting;
    touchRows([&](int row) {
        const QString &id = _purchases.at(row).id;
        return modeChanged || old.contains(id) != _selected.contains(id);
    });
}

void PurchaseListModel::touchRows(const std::function<bool(int row)> &changed)
{
    // One signal per run of changed rows, so that a view repaints only those.
    int first = -1;
    // Runs one step past the last row, where nothing counts as touched, to close a run that
    // reaches the end. With rows 1, 2 and 4 of five changed, it signals 1 to 2 at row 3 and 4 to 4
    // at row 5.
    for (int row = 0; row <= _purchases.size(); ++row) {
        const bool touched = row < _purchases.size() && changed(row);
        if (touched && first < 0)
            first = row;
        if (!touched && first >= 0) {
            Q_EMIT dataChanged(index(first), index(row - 1));
            first = -1;
        }
    }
}

int PurchaseListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: rows have no children, so a valid parent has none.
    return parent.isValid() ? 0 : int(_purchases.size());
}

QVariant PurchaseListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const StockPurchase &purchase = _purchases.at(index.row());
    const bool selected = _selected.contains(purchase.id);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return purchaseVendor(purchase, _translator);
    case Qt::AccessibleDescriptionRole:
        if (!_selecting)
            return {};
        return _translator.tr(selected ? QStringLiteral("purchases.deselectOne")
                                       : QStringLiteral("purchases.selectOne"));
    // Outside choosing there is no check state at all, rather than an unchecked one.
    case Qt::CheckStateRole:
        if (!_selecting)
            return {};
        return selected ? Qt::Checked : Qt::Unchecked;
    case IdRole:
        return purchase.id;
    case SelectedRole:
        return selected;
    case PayableRole:
        return isPayable(purchase);
    default:
        return {};
    }
}

QHash<int, QByteArray> PurchaseListModel::roleNames() const
{
    QHash<int, QByteArray> names = QAbstractListModel::roleNames();
    names.insert(IdRole, "purchaseId");
    names.insert(SelectedRole, "selected");
    names.insert(PayableRole, "payable");
    return names;
}

} // namespace corvanta
