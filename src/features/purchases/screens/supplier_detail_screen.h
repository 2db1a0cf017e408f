#pragma once

#include "domain/stock_purchase.h"
#include "domain/supplier.h"
#include "features/purchases/data/purchases_api_service.h"

#include <QList>
#include <QWidget>

#include <QCoroTask>

#include <optional>
#include <utility>

class QBoxLayout;
class QLayout;
class QScrollArea;
class QVBoxLayout;

namespace corvanta {

class Router;
class WindowSize;
struct AppContext;

// One supplier's page: what the shop owes it, its figures and contact, and three tabs: the
// purchases still due (paid together), the purchase history, and the products bought from it.
// Each section loads on its own and takes only its newest answer.
class SupplierDetailScreen : public QWidget
{
    Q_OBJECT

public:
    SupplierDetailScreen(AppContext &app, Router &router, QString supplierId,
                         QWidget *parent = nullptr);

    const std::optional<Supplier> &supplier() const { return _supplier; }
    const QList<StockPurchase> &due() const { return _due; }
    const QString &tab() const { return _tab; }
    bool paying() const { return _paying; }
    QCoro::Task<> load();

protected:
    void changeEvent(QEvent *event) override;

private:
    void build();
    void retry();
    QWidget *failedPage(QWidget *errorState);
    QWidget *buildPage();
    QWidget *pageHeader();
    QWidget *bookColumn();
    QLayout *tabStrip();
    QWidget *dueTab();
    QWidget *historyTab();
    QWidget *productsTab();
    void fillProductRows();
    // The pay bar on the due tab, the buy bar on the products tab, while something is chosen.
    QWidget *bottomBar();
    void addContactButtons(QBoxLayout &row, const QString &phone);
    // "/purchases/new" for this supplier, with the chosen products when there are any.
    QString newPurchaseHref(const QStringList &productIds) const;
    QList<SupplierProduct> visibleProducts() const;
    bool isSelected(const QString &purchaseId) const;
    void toggleDue(const StockPurchase &purchase);
    void openPurchase(const QString &purchaseId);
    void showTab(const QString &tab);
    void followStore();
    double selectedTotal() const;
    QCoro::Task<> loadSupplier();
    QCoro::Task<> loadDue();
    QCoro::Task<> loadHistory(int page);
    QCoro::Task<> loadProducts();
    QCoro::Task<> payDue();
    QCoro::Task<> edit();

    AppContext &_app;
    Router &_router;
    QString _supplierId;
    PurchasesApiService _api;
    WindowSize *_windowSize = nullptr;
    // Whether the page was built for a window at least `Breakpoints::wide` across.
    bool _wide = false;
    std::optional<Supplier> _supplier;
    bool _loading = true;
    std::optional<QString> _error;
    QString _tab = QStringLiteral("due");
    QList<StockPurchase> _due;
    bool _dueLoading = true;
    // Chosen due purchases with what each owed when chosen: the payment confirms that sum.
    QList<std::pair<QString, double>> _selected;
    bool _paying = false;
    QList<StockPurchase> _history;
    int _historyPage = 1;
    int _historyPages = 1;
    bool _historyLoading = false;
    std::optional<QList<SupplierProduct>> _products;
    bool _productsLoading = false;
    QStringList _selectedProducts;
    // The products tab's search; it starts empty each time the tab is shown.
    QString _productQuery;
    QVBoxLayout *_productRows = nullptr;
    int _supplierGeneration = 0;
    int _dueGeneration = 0;
    int _historyGeneration = 0;
    int _productsGeneration = 0;
    QWidget *_content = nullptr;
    QScrollArea *_scroll = nullptr;
};

} // namespace corvanta
