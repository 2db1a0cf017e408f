#pragma once

#include "core/providers/load_status.h"
#include "domain/stock_purchase.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <optional>
#include <utility>

namespace corvanta {

class ApiClient;
class Translator;

// One supplier's page: the supplier, its purchases still due with the choice of what to pay and
// their payment together, its purchase history page by page, and the products bought from it with
// the choice of what to buy again. Each part loads on its own and takes only its newest answer.
class SupplierDetailProvider : public QObject
{
    Q_OBJECT

public:
    // Does not load.
    SupplierDetailProvider(ApiClient &client, const Translator &translator, QString supplierId,
                           QObject *parent = nullptr);

    const QString &supplierId() const { return _supplierId; }
    const std::optional<Supplier> &supplier() const { return _supplier; }
    // Until the supplier's first answer, and again after a retry or a store switch.
    bool isLoading() const { return _supplierStatus.loading(); }
    // Shown only while no supplier is.
    const std::optional<QString> &error() const { return _supplierStatus.error(); }

    // "due", "purchases" or "products".
    const QString &tab() const { return _tab; }
    // Shows a tab; the products are read when first shown.
    void setTab(const QString &tab);

    const QList<StockPurchase> &due() const { return _due; }
    // Only until the due list's first answer.
    bool isDueLoading() const { return _dueStatus.loading(); }
    bool isSelected(const QString &purchaseId) const;
    bool isAllDueSelected() const;
    // The chosen purchases among those due now, in the due list's order: a purchase no longer
    // due counts for nothing.
    QList<StockPurchase> selectedDue() const;
    int selectedCount() const;
    // What the chosen purchases owe now, to the cent.
    double selectedTotal() const;
    void toggleDue(const QString &purchaseId);
    // Chooses every due purchase, or none once all are chosen.
    void toggleAllDue();
    bool isPaying() const { return _paying; }

    const QList<StockPurchase> &history() const { return _history; }
    int historyPage() const { return _historyPage; }
    int historyPages() const { return _historyPages; }
    bool isHistoryLoading() const { return _historyStatus.loading(); }

    // In the order received; none until they came once.
    const std::optional<QList<SupplierProduct>> &products() const { return _products; }
    bool isProductsLoading() const { return _productsStatus.loading(); }
    // In the order received: those whose name holds the trimmed search, any case.
    QList<SupplierProduct> productsMatching(const QString &search) const;
    // In the order chosen.
    const QStringList &selectedProducts() const { return _selectedProducts; }
    void toggleProduct(const QString &productId);
    // Chooses all of `shown`, or none of them once all are chosen; the others keep their choice.
    void toggleProducts(const QList<SupplierProduct> &shown);

    // Reads the supplier, its due purchases and its history together, then the products while
    // they are shown. Never fails.
    QCoro::Task<> load();
    // Shows the loader again and loads once more.
    QCoro::Task<> retry();
    // Another store: nothing of the old one stays on show or can be paid.
    QCoro::Task<> resetForStoreSwitch();
    QCoro::Task<> loadHistory(int page);
    // The supplier as the form saved it.
    void replaceSupplier(const Supplier &supplier);
    // Pays the chosen due purchases with `method`, announces the outcome, then reads the page
    // again; nothing can be paid again until that reload is over.
    QCoro::Task<> pay(QString method);

Q_SIGNALS:
    void changed();
    void paid(const BulkPayResult &result);
    // The text to show.
    void payFailed(const QString &problem);

private:
    QCoro::Task<> loadSupplier();
    QCoro::Task<> loadDue();
    QCoro::Task<> loadProducts();

    PurchasesApiService _api;
    const Translator &_translator;
    const QString _supplierId;
    std::optional<Supplier> _supplier;
    LoadStatus _supplierStatus{LoadStatus::Start::loading};
    QString _tab = QStringLiteral("due");
    QList<StockPurchase> _due;
    LoadStatus _dueStatus{LoadStatus::Start::loading};
    QSet<QString> _selectedIds;
    bool _paying = false;
    QList<StockPurchase> _history;
    int _historyPage = 1;
    int _historyPages = 1;
    LoadStatus _historyStatus;
    std::optional<QList<SupplierProduct>> _products;
    LoadStatus _productsStatus;
    QStringList _selectedProducts;
};

} // namespace corvanta
