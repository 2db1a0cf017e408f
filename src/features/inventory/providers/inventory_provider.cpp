/*
 * Loads the inventory list page by page from the offline catalogue and tells listeners through
 * changed() when to redraw. The setters for search, filter and page store their value and call
 * fetch(), which asks the catalogue; the sort order needs no load and is applied when
 * sortedProducts() is read. The constructor starts a load, then a catalogue refresh, then a watch,
 * so rows already stored can appear before newer ones replace them.
 */
#include "features/inventory/providers/inventory_provider.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_watch.h"
#include "core/shop/stock_rules.h"

#include <algorithm>

namespace corvanta {

namespace {

int statusRank(const Product &product)
{
    switch (stockStatusOf(product)) {
    case StockStatus::out:
        return 0;
    case StockStatus::low:
        return 1;
    case StockStatus::ok:
        break;
    }
    return 2;
}

StockStatusFilter filterOf(const QString &filter)
{
    if (filter == QLatin1String("low"))
        return StockStatusFilter::low;
    if (filter == QLatin1String("out"))
        return StockStatusFilter::out;
    return StockStatusFilter::all;
}

} // namespace

QList<Product> sortInventory(QList<Product> products, const QString &sort)
{
    std::function<bool(const Product &, const Product &)> before;
    if (sort == QLatin1String("status"))
        before = [](const Product &a, const Product &b) { return statusRank(a) < statusRank(b); };
    else if (sort == QLatin1String("stock"))
        before = [](const Product &a, const Product &b) { return a.stock < b.stock; };
    else if (sort == QLatin1String("name"))
        before = [](const Product &a, const Product &b) { return a.name < b.name; };
    else if (sort == QLatin1String("value"))
        before = [](const Product &a, const Product &b) {
            // The larger value goes first: cost 2 with 30 in stock (60) stands before cost 10 with
            // 5 in stock (50).
            return a.costPrice * a.stock > b.costPrice * b.stock;
        };
    if (before)
        std::stable_sort(products.begin(), products.end(), before);
    return products;
}

InventoryProvider::InventoryProvider(CachedProducts *catalog, const Translator &translator,
                                     QString filter, QString search, QObject *parent)
    : QObject(parent)
    , _catalog(catalog)
    , _translator(translator)
    , _filter(std::move(filter))
    , _search(std::move(search))
{
    fetch();
    refreshCatalogue();
    if (_catalog) {
        QPointer self(this);
        // Silent, so a change of the catalogue swaps the rows without first marking the list as
        // loading.
        _watch = _catalog->watch([self] {
            if (self)
                self->fetch(true);
        });
    }
}

// Defined here because CatalogWatch is only declared in the header, and unique_ptr needs the full
// type to delete it.
InventoryProvider::~InventoryProvider() = default;

QCoro::Task<> InventoryProvider::refreshCatalogue()
{
    if (!_catalog)
        co_return;
    QPointer self(this);
    const bool changedSomething = co_await _catalog->refresh();
    if (self && changedSomething)
        co_await fetch();
}

QList<Product> InventoryProvider::sortedProducts() const
{
    return _result ? sortInventory(_result->items, _sort) : QList<Product>();
}

QCoro::Task<> InventoryProvider::fetch(bool silent)
{
    QPointer self(this);
    // If load 2 starts while load 1 waits, load 1 finds _sequence at 2 and leaves the state alone;
    // load 2 then clears _loading for both.
    const quint64 sequence = ++_sequence;
    if (!silent) {
        _loading = true;
        Q_EMIT changed();
    }
    if (!_catalog) {
        _loading = false;
        _hasLoaded = true;
        Q_EMIT changed();
        co_return;
    }
    const CatalogQuery query{
        .search = _search, .stockStatus = filterOf(_filter), .page = _page, .limit = kPageSize};
    try {
        CatalogPage page = co_await _catalog->find(query);
        // self must be tested first: the provider may be gone after the wait, and _sequence with
        // it.
        if (!self || sequence != _sequence)
            co_return;
        _result = std::move(page);
        _error.reset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("InventoryProvider.fetch"));
        if (!self || sequence != _sequence)
            co_return;
        // With rows on show the failure is reported but not displayed.
        if (!_result || _result->items.isEmpty())
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
    }
    _hasLoaded = true;
    _loading = false;
    Q_EMIT changed();
}

void InventoryProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    // Another search has its own pages, so page 5 of the old one may not exist.
    _page = 1;
    fetch();
}

void InventoryProvider::setFilter(const QString &filter)
{
    if (filter == _filter)
        return;
    _filter = filter;
    _page = 1;
    fetch();
}

void InventoryProvider::setPage(int page)
{
    if (page == _page)
        return;
    _page = page;
    fetch();
}

void InventoryProvider::setSort(const QString &sort)
{
    if (sort == _sort)
        return;
    _sort = sort;
    Q_EMIT changed();
}

void InventoryProvider::resetForStoreSwitch()
{
    // Loads even when these values were already set, since the products differ by store; the sort
    // order stays.
    _search.clear();
    _filter = QStringLiteral("all");
    _page = 1;
    fetch();
}

} // namespace corvanta
