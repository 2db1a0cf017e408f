/*
 * Loads and holds the four parts of one supplier's page, each with its own status, so one part can
 * fail or reload without disturbing the others. The loaders share one path: take a ticket, await
 * the API, drop the answer if the object is gone or a newer ticket exists, store it, emit
 * changed(). The choice of purchases is kept as ids and matched against the due list whenever it
 * is read. pay() sends the matched ids, then runs load(), and holds _paying until that ends.
 */
#include "features/purchases/providers/supplier_detail_provider.h"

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

// A failed first read leaves _products empty, so choosing the tab again asks once more. Choosing
// it again during a read starts another, and the older answer is dropped by its ticket.
void SupplierDetailProvider::setTab(const QString &tab)
{
    _tab = tab;
    Q_EMIT changed();
    // The other lists are read with the page; the products only once they are first shown.
    if (tab == u"products" && !_products)
        loadProducts();
}

bool SupplierDetailProvider::isSelected(const QString &purchaseId) const
{
    return _selectedIds.contains(purchaseId);
}

QList<StockPurchase> SupplierDetailProvider::selectedDue() const
{
    QList<StockPurchase> chosen;
    // Stale ids may stay in _selectedIds: with p1 and p2 chosen and only p2 still due, just p2 is
    // returned, so count, total and payment all leave p1 out.
    std::copy_if(_due.begin(), _due.end(), std::back_inserter(chosen),
                 [this](const StockPurchase &each) { return isSelected(each.id); });
    return chosen;
}

int SupplierDetailProvider::selectedCount() const
{
    return int(selectedDue().size());
}

bool SupplierDetailProvider::isAllDueSelected() const
{
    // True for an empty due list as well, since all_of finds nothing unchosen.
    return std::all_of(_due.begin(), _due.end(),
                       [this](const StockPurchase &each) { return isSelected(each.id); });
}

double SupplierDetailProvider::selectedTotal() const
{
    double sum = 0;
    for (const StockPurchase &each : selectedDue())
        sum += each.outstanding();
    return toMoney(sum);
}

void SupplierDetailProvider::toggleDue(const QString &purchaseId)
{
    // QSet::remove tells whether the id was there, so its result decides if the id must be added.
    if (!_selectedIds.remove(purchaseId))
        _selectedIds.insert(purchaseId);
    Q_EMIT changed();
}

void SupplierDetailProvider::toggleAllDue()
{
    if (isAllDueSelected()) {
        // Clears the whole set, ids of purchases no longer due included.
        _selectedIds.clear();
    } else {
        for (const StockPurchase &each : _due)
            _selectedIds.insert(each.id);
    }
    Q_EMIT changed();
}

QList<SupplierProduct> SupplierDetailProvider::productsMatching(const QString &search) const
{
    const QString term = search.trimmed().toLower();
    QList<SupplierProduct> shown;
    // Before the first answer value_or gives an empty list, so nothing matches.
    for (const SupplierProduct &product : _products.value_or(QList<SupplierProduct>())) {
        if (term.isEmpty() || product.productName.toLower().contains(term))
            shown.append(product);
    }
    return shown;
}

void SupplierDetailProvider::toggleProduct(const QString &productId)
{
    // removeAll returns how many it took out; zero means the product was not chosen. With A, B
    // chosen, toggling A twice gives B, A, because it comes back at the end.
    if (!_selectedProducts.removeAll(productId))
        _selectedProducts.append(productId);
    Q_EMIT changed();
}

void SupplierDetailProvider::toggleProducts(const QList<SupplierProduct> &shown)
{
    // Decided once, before the loop changes the list. With x, a chosen and a, b shown, the first
    // call gives x, a, b and the second leaves x.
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
    // The supplier, its due purchases and its history are asked for together.
    QCoro::Task<> supplier = loadSupplier();
    QCoro::Task<> due = loadDue();
    QCoro::Task<> history = loadHistory(_historyPage);
    // The calls above have already sent their requests, as a QCoro task starts without being
    // awaited. The waits only collect the ends, with a check after each because the object may be
    // deleted in between.
    co_await supplier;
    if (!self)
        co_return;
    co_await due;
    if (!self)
        co_return;
    co_await history;
    // The products are read again only while they are shown.
    if (self && _tab == u"products")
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
    // Emptied first, so if the new read fails loadSupplier() finds no supplier and sets an error
    // text.
    _supplier.reset();
    _due.clear();
    _history.clear();
    _products.reset();
    _selectedIds.clear();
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
        // self is tested first: once the object is gone, _supplierStatus cannot be read.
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
    // Quiet: the loader shows only until the first answer, never again over a due list.
    const LoadStatus::Ticket ticket = _dueStatus.begin(true);
    PurchaseQuery query;
    query.supplierId = _supplierId;
    query.due = true;
    // One request of up to 100; no further page is asked for, so choosing all covers what this
    // answer holds.
    query.limit = 100;
    try {
        Paginated<StockPurchase> page = co_await _api.getPurchases(query);
        if (!self || !_dueStatus.isLatest(ticket))
            co_return;
        // Emptied only once the answer is in, so a failed read keeps the earlier due list.
        _due.clear();
        // A purchase paid meanwhile may still come with the due ones.
        std::copy_if(page.items.begin(), page.items.end(), std::back_inserter(_due),
                     [](const StockPurchase &each) { return each.outstanding() > 0; });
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
    // The page asked for stays chosen, also when its answer fails.
    _historyPage = page;
    PurchaseQuery query;
    query.supplierId = _supplierId;
    query.page = page;
    query.limit = 20;
    try {
        Paginated<StockPurchase> answer = co_await _api.getPurchases(query);
        if (!self || !_historyStatus.isLatest(ticket))
            co_return;
        _history = std::move(answer.items);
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
    // A copy taken before the request, so the ids sent are those chosen at the press. With nothing
    // chosen, or a payment still running, the call ends without a signal.
    const QList<StockPurchase> chosen = selectedDue();
    if (chosen.isEmpty() || _paying)
        co_return;
    QPointer self(this);
    QStringList ids;
    for (const StockPurchase &each : chosen)
        ids.append(each.id);
    _paying = true;
    Q_EMIT changed();
    try {
        const BulkPayResult result = co_await _api.bulkPay(method, ids);
        if (!self)
            co_return;
        // Cleared on success only: after a failure the choice stays for another try, minus what
        // the reload finds paid.
        _selectedIds.clear();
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
    // Reached after success and failure alike, as the loaders catch their own errors; without this
    // line nothing more could be paid on the page.
    _paying = false;
    Q_EMIT changed();
}

} // namespace corvanta
