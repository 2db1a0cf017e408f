#include "features/purchases/providers/supplier_detail_provider.h"

#include "features/purchases/utils/pay_selection.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/shop/money.h"

#include <QPointer>

#include <algorithm>
#include <iterator>

namespace corvanta {

SupplierDetailProvider::SupplierDetailProvider(ApiClient &client, const Translator &translator,
                                               QString supplierId, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _translator(translator)
    , _supplierId(std::move(supplierId))
{}

void SupplierDetailProvider::setTab(const QString &tab)
{
    _tab = tab;
    Q_EMIT changed();
    if (tab == u"purchases")
        loadHistory(_historyPage);
    else if (tab == u"products" && !_products)
        loadProducts();
    else if (tab == u"due")
        loadDue();
}

bool SupplierDetailProvider::isSelected(const QString &purchaseId) const
{
    return selectionHas(_selected, purchaseId);
}

bool SupplierDetailProvider::isAllDueSelected() const
{
    return std::all_of(_due.begin(), _due.end(),
                       [this](const StockPurchase &each) { return isSelected(each.id); });
}

double SupplierDetailProvider::selectedTotal() const
{
    return selectionTotal(_selected);
}

void SupplierDetailProvider::toggleDue(const StockPurchase &purchase)
{
    const bool was = isSelected(purchase.id);
    _selected.removeIf([&purchase](const auto &entry) { return entry.first == purchase.id; });
    if (!was)
        _selected.append({purchase.id, purchase.outstanding()});
    Q_EMIT changed();
}

void SupplierDetailProvider::toggleAllDue()
{
    if (isAllDueSelected()) {
        _selected.clear();
    } else {
        for (const StockPurchase &each : _due)
            if (!isSelected(each.id))
                _selected.append({each.id, each.outstanding()});
    }
    Q_EMIT changed();
}

QList<SupplierProduct> SupplierDetailProvider::productsMatching(const QString &search) const
{
    const QString term = search.trimmed().toLower();
    QList<SupplierProduct> shown;
    for (const SupplierProduct &product : _products.value_or(QList<SupplierProduct>())) {
        if (term.isEmpty() || product.productName.toLower().contains(term))
            shown.append(product);
    }
    return shown;
}

void SupplierDetailProvider::toggleProduct(const QString &productId)
{
    if (!_selectedProducts.removeAll(productId))
        _selectedProducts.append(productId);
    Q_EMIT changed();
}

void SupplierDetailProvider::toggleProducts(const QList<SupplierProduct> &shown)
{
    const bool all = std::all_of(shown.begin(), shown.end(), [this](const auto &product) {
        return _selectedProducts.contains(product.productId);
    });
    for (const SupplierProduct &product : shown) {
        if (all)
            _selectedProducts.removeAll(product.productId);
        else if (!_selectedProducts.contains(product.productId))
            _selectedProducts.append(product.productId);
    }
    Q_EMIT changed();
}

QCoro::Task<> SupplierDetailProvider::load()
{
    QPointer self(this);
    co_await loadSupplier();
    if (!self || !_supplier)
        co_return;
    co_await loadDue();
    // The open tab's list is read again too.
    if (!self)
        co_return;
    const int page = _historyPage;
    if (_tab == u"purchases")
        co_await loadHistory(page);
    else if (_tab == u"products")
        co_await loadProducts();
}

QCoro::Task<> SupplierDetailProvider::retry()
{
    // A load that is not quiet stands as loading from the start.
    _supplierStatus.begin();
    Q_EMIT changed();
    return load();
}

QCoro::Task<> SupplierDetailProvider::resetForStoreSwitch()
{
    _supplier.reset();
    _due.clear();
    _history.clear();
    _products.reset();
    _selected.clear();
    _selectedProducts.clear();
    return retry();
}

QCoro::Task<> SupplierDetailProvider::loadSupplier()
{
    QPointer self(this);
    // Quiet: a supplier on show stays while it is read again.
    const LoadStatus::Ticket ticket = _supplierStatus.begin(true);
    try {
        const QString id = _supplierId;
        Supplier supplier = co_await _api.getSupplier(id);
        if (!self || !_supplierStatus.isLatest(ticket))
            co_return;
        _supplier = std::move(supplier);
        _supplierStatus.succeed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: detail"));
        if (!self || !_supplierStatus.isLatest(ticket))
            co_return;
        std::optional<QString> problem;
        if (!_supplier)
            problem = writeErrorMessage(_translator, failure,
                                        _translator.tr(QStringLiteral("common.error")));
        _supplierStatus.fail(std::move(problem));
    }
    Q_EMIT changed();
}

QCoro::Task<> SupplierDetailProvider::loadDue()
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _dueStatus.begin();
    PurchaseQuery query;
    query.supplierId = _supplierId;
    query.due = true;
    query.limit = 100;
    try {
        Paginated<StockPurchase> page = co_await _api.getPurchases(query);
        if (!self || !_dueStatus.isLatest(ticket))
            co_return;
        _due.clear();
        // A purchase paid meanwhile may still come with the due ones.
        std::copy_if(page.items.begin(), page.items.end(), std::back_inserter(_due),
                     [](const StockPurchase &each) { return each.outstanding() > 0; });
        // A purchase no longer due cannot stay chosen.
        _selected.removeIf([this](const auto &entry) {
            return std::none_of(_due.begin(), _due.end(), [&entry](const StockPurchase &each) {
                return each.id == entry.first;
            });
        });
        _dueStatus.succeed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("suppliers: due"));
        if (!self || !_dueStatus.isLatest(ticket))
            co_return;
        _dueStatus.fail(std::nullopt);
    }
    Q_EMIT changed();
}

QCoro::Task<> SupplierDetailProvider::loadHistory(int page)
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _historyStatus.begin();
    PurchaseQuery query;
    query.supplierId = _supplierId;
    query.page = page;
    query.limit = 20;
    try {
        Paginated<StockPurchase> answer = co_await _api.getPurchases(query);
        if (!self || !_historyStatus.isLatest(ticket))
            co_return;
        _history = std::move(answer.items);
        _historyPage = page;
        _historyPages = int(answer.totalPages);
        _historyStatus.succeed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("suppliers: history"));
        if (!self || !_historyStatus.isLatest(ticket))
            co_return;
        _historyStatus.fail(std::nullopt);
    }
    Q_EMIT changed();
}

QCoro::Task<> SupplierDetailProvider::loadProducts()
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _productsStatus.begin();
    try {
        const QString id = _supplierId;
        QList<SupplierProduct> products = co_await _api.getSupplierProducts(id);
        if (!self || !_productsStatus.isLatest(ticket))
            co_return;
        _products = std::move(products);
        _productsStatus.succeed();
    } catch (...) {
        ErrorReporter::report(std::current_exception(), QStringLiteral("suppliers: products"));
        if (!self || !_productsStatus.isLatest(ticket))
            co_return;
        _productsStatus.fail(std::nullopt);
    }
    Q_EMIT changed();
}

void SupplierDetailProvider::replaceSupplier(const Supplier &supplier)
{
    _supplier = supplier;
    Q_EMIT changed();
}

QCoro::Task<> SupplierDetailProvider::pay(QString method)
{
    if (_selected.isEmpty() || _paying)
        co_return;
    QPointer self(this);
    const QStringList ids = selectionIds(_selected);
    _paying = true;
    Q_EMIT changed();
    try {
        const BulkPayResult result = co_await _api.bulkPay(method, ids);
        if (!self)
            co_return;
        _selected.clear();
        Q_EMIT changed();
        Q_EMIT paid(result);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("suppliers: pay"));
        if (!self)
            co_return;
        Q_EMIT payFailed(writeErrorMessage(
            _translator, failure, _translator.tr(QStringLiteral("purchases.bulkPayFailed"))));
    }
    // The due list is read again before anything more can be paid.
    co_await load();
    if (!self)
        co_return;
    _paying = false;
    Q_EMIT changed();
}

} // namespace corvanta
