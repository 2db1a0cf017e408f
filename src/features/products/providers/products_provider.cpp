/*
 * Supplies the product list and its totals from two sources, a page computed from the offline
 * catalogue or one from the backend. load() tries the catalogue first when there is a search text
 * and goes on to fetch() when it finds no match. While _local is set it hides _remote in the
 * getters, so list and totals come from the same answer. Each load or refresh takes a new
 * _sequence number, and work that finds another number after a wait drops its result.
 */
#include "features/products/providers/products_provider.h"

#include "core/i18n/translator.h"
#include "core/network/api_client.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_pool.h"
#include "core/offline/catalog_watch.h"
#include "core/shop/stock_rules.h"

#include <QtConcurrentRun>

#include <QCoroFuture>

namespace corvanta {

namespace {

// The stock status a filter keeps; none for "all" and anything else.
std::optional<StockStatus> keptStatus(const QString &status)
{
    if (status == QLatin1String("low"))
        return StockStatus::low;
    if (status == QLatin1String("out"))
        return StockStatus::out;
    return std::nullopt;
}

} // namespace

LocalProductPage LocalProductPage::from(const CatalogPool &pool, const QString &lowerSearch,
                                        int page, const QString &status, std::stop_token stop)
{
    LocalProductPage local;
    const std::optional<StockStatus> kept = keptStatus(status);
    // Page numbers start at 1; zero and negative ones count as the first page.
    const qint64 wanted = qint64(std::max(page, 1));
    // Only the wanted page's positions are kept, and those of the page reached so far, which is
    // the last one at the end: the one shown when the wanted page lies past it. Every match still
    // counts towards the totals.
    QList<qsizetype> wantedPage;
    QList<qsizetype> lastPage;
    qint64 keptCount = 0;
    // The pool is sorted by name, then id, in code-unit order: the order the page shows.
    pool.forEachMatching(lowerSearch, [&](qsizetype position, const PoolEntry &entry) {
        const StockFigures &figures = entry.figures;
        ++local.matches;
        local.stockValue += figures.stock * figures.sellingPrice;
        if (kept && stockStatusOf(figures.stock, figures.lowStockThreshold) != *kept)
            return true;
        // With pages of 20 and 45 kept products, the list is emptied at 0, 20 and 40 and ends
        // holding the last five. Page 2 collects the positions counted 20 to 39. If page 7 was
        // wanted, nothing is collected for it and those last five are shown.
        if (keptCount % kPageSize == 0)
            lastPage.clear();
        lastPage.append(position);
        if (keptCount / kPageSize == wanted - 1)
            wantedPage.append(position);
        ++keptCount;
        return !stop.stop_requested();
    });
    // Rounds up: 45 products give (45 + 19) / 20 = 3 pages. No product gives 0, which is raised to
    // 1.
    local.totalPages = std::max<qint64>(1, (keptCount + kPageSize - 1) / kPageSize);
    const PoolBlocks &all = pool.products();
    for (qsizetype position : wanted <= local.totalPages ? wantedPage : lastPage)
        local.products.append(all.at(position));
    return local;
}

ProductsProvider::ProductsProvider(ApiClient &client, CachedProducts *catalog,
                                   const Translator &translator, QString status, QObject *parent)
    : QObject(parent)
    , _api(client)
    , _cache(client.cache())
    , _catalog(catalog)
    , _translator(translator)
    , _status(std::move(status))
{
    startLoad();
    if (_catalog) {
        QPointer self(this);
        // When the catalogue changes, the held pool and the cached "/products" answers are out of
        // date. Both are dropped before the reload, which would otherwise read them again; the
        // reload is silent, so the list stays up meanwhile.
        _watch = _catalog->watch([self] {
            if (!self)
                return;
            self->_pool.reset();
            self->_cache.markStalePrefix(QStringLiteral("/products"));
            self->startLoad(true);
        });
    }
}

ProductsProvider::~ProductsProvider()
{
    // The worker has its own copies of what it reads, so it may outlast the provider; this only
    // ends its work early.
    _localStop.request_stop();
}

QList<Product> ProductsProvider::products() const
{
    if (_local)
        return _local->products;
    return _remote ? _remote->items : QList<Product>();
}

std::optional<qint64> ProductsProvider::totalPages() const
{
    if (_local)
        return _local->totalPages;
    return _remote ? std::optional(_remote->totalPages) : std::nullopt;
}

qint64 ProductsProvider::totalCount() const
{
    if (_local)
        return _local->matches;
    // Without a backend answer or its meta data the total is 0, as it is when the value is missing
    // or not a number.
    if (!_remote || !_remote->meta)
        return 0;
    return qint64(_remote->meta->value(QLatin1String("totalCount")).toDouble(0));
}

double ProductsProvider::totalStockValue() const
{
    if (_local)
        return _local->stockValue;
    if (!_remote || !_remote->meta)
        return 0;
    return _remote->meta->value(QLatin1String("totalStockValue")).toDouble(0);
}

void ProductsProvider::setSearch(const QString &text)
{
    if (text == _search)
        return;
    _search = text;
    _page = 1;
    startLoad();
}

void ProductsProvider::setPage(int page)
{
    if (page == _page)
        return;
    _page = page;
    startLoad();
}

void ProductsProvider::clearStatusFilter()
{
    _status = QStringLiteral("all");
    _page = 1;
    startLoad();
}

void ProductsProvider::resetForStoreSwitch()
{
    _search.clear();
    _page = 1;
    // The pool belongs to the store being left; kept, it would answer the next search with that
    // store's products.
    forgetLocal();
    startLoad();
}

void ProductsProvider::forgetLocal()
{
    _pool.reset();
    _local.reset();
}

void ProductsProvider::startLoad(bool silent)
{
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    load(silent);
}

QCoro::Task<> ProductsProvider::refresh()
{
    forgetLocal();
    // A new number also makes a load that is still running drop its answer.
    const quint64 sequence = ++_sequence;
    co_await fetch(sequence, false);
}

QCoro::Task<CatalogPoolPtr> ProductsProvider::ensurePool()
{
    // Without a catalogue the pool is empty, so a search finds no match and load() turns to the
    // backend.
    if (_pool || !_catalog)
        co_return _pool ? _pool : CatalogPool::empty();
    QPointer self(this);
    CatalogPoolPtr read = co_await _catalog->pool();
    if (!self)
        co_return read;
    // Two searches can wait for the pool at the same time. The first to return fills _pool and the
    // second uses that one instead of replacing it.
    if (!_pool)
        _pool = read ? read : CatalogPool::empty();
    CatalogPoolPtr held = _pool;
    co_return held;
}

QCoro::Task<> ProductsProvider::load(bool silent)
{
    QPointer self(this);
    const quint64 sequence = ++_sequence;
    const QString query = _search.trimmed().toLower();
    _localStop.request_stop();
    if (!query.isEmpty()) {
        const CatalogPoolPtr pool = co_await ensurePool();
        if (!self || sequence != _sequence)
            co_return;
        // A key press costs the UI thread nothing of the catalogue's size: the page is read on a
        // worker thread, and the next load stops it.
        _localStop = std::stop_source();
        // A stop source stays stopped once asked, so this read needs the new one; with the old one
        // it would end almost at once.
        const std::stop_token stop = _localStop.get_token();
        // The worker gets copies of the pool, search, page and filter and never touches the
        // provider, whose fields may change on the UI thread meanwhile.
        const QFuture<LocalProductPage> reading =
            QtConcurrent::run([pool, query, page = _page, status = _status, stop] {
                return LocalProductPage::from(*pool, query, page, status, stop);
            });
        LocalProductPage local = co_await reading;
        // A stopped read returns only part of a page. load() raises the number before it requests
        // the stop, so such a part is dropped here.
        if (!self || sequence != _sequence)
            co_return;
        // Matches are counted before the stock filter. A search that finds products, none of them
        // low on stock, therefore shows an empty local page under that filter and does not ask the
        // backend.
        if (local.matches > 0) {
            _local = std::move(local);
            _loading = false;
            _error.reset();
            Q_EMIT changed();
            co_return;
        }
    }
    // A silent reload leaves the local page visible until the backend's answer replaces it in
    // fetch().
    if (!silent)
        _local.reset();
    co_await fetch(sequence, silent);
}

QCoro::Task<> ProductsProvider::fetch(quint64 sequence, bool silent)
{
    QPointer self(this);
    if (!silent) {
        _loading = true;
        Q_EMIT changed();
    }
    const int page = _page;
    const QString search = _search;
    const QString status = _status;
    try {
        Paginated<Product> answer = co_await _api.getProducts(page, search, status);
        if (!self || sequence != _sequence)
            co_return;
        _remote = std::move(answer);
        // Has to go along with storing the answer, since a remaining local page would hide it.
        _local.reset();
        _error.reset();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, QStringLiteral("ProductsProvider.fetch"));
        if (!self || sequence != _sequence)
            co_return;
        if (products().isEmpty())
            _error = writeErrorMessage(_translator, failure,
                                       _translator.tr(QStringLiteral("common.error")));
    }
    // Reached by the newest load only, after success or failure; superseded ones have returned and
    // leave the flag to it.
    _loading = false;
    Q_EMIT changed();
}

QCoro::Task<> ProductsProvider::deleteProduct(QString id)
{
    QPointer self(this);
    // A refusal leaves the coroutine here as an exception, before the offline catalogue is
    // changed.
    co_await _api.deleteProduct(id);
    if (!self)
        co_return;
    if (_catalog)
        co_await _catalog->remove(id);
    if (!self)
        co_return;
    // The held pool may still contain the deleted product, so a search has to read the catalogue
    // again.
    _pool.reset();
    co_await load();
}

} // namespace corvanta
