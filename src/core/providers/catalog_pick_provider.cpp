#include "core/providers/catalog_pick_provider.h"

#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_watch.h"

#include <QPointer>

#include <utility>

namespace corvanta {

CatalogPickProvider::CatalogPickProvider(CachedProducts &catalog, QString area, QObject *parent)
    : QObject(parent)
    , _catalog(catalog)
    , _area(std::move(area))
{
    load();
    refreshThenLoad();
    QPointer self(this);
    _watch = _catalog.watch([self] {
        if (self)
            self->load();
    });
}

CatalogPickProvider::~CatalogPickProvider() = default;

void CatalogPickProvider::setSearch(const QString &text)
{
    _query = text;
    load();
}

QCoro::Task<> CatalogPickProvider::refreshThenLoad()
{
    QPointer self(this);
    const bool applied = co_await _catalog.refresh();
    if (self && applied)
        co_await load();
}

QCoro::Task<> CatalogPickProvider::load()
{
    QPointer self(this);
    // The list shown stays up while a search runs.
    const LoadStatus::Ticket ticket = _status.begin(true);
    CatalogQuery query;
    query.search = _query;
    query.limit = kLimit;
    try {
        CatalogPage page = co_await _catalog.find(query);
        if (!self || !_status.isLatest(ticket))
            co_return;
        _items = std::move(page.items);
        _answeredQuery = query.search;
        _status.succeed();
        Q_EMIT changed();
    } catch (...) {
        // Nothing on the device and no answer: the list stays as it was until the next search,
        // and a first search no longer stands as loading.
        ErrorReporter::report(std::current_exception(), _area);
        if (!self || !_status.isLatest(ticket))
            co_return;
        _status.fail(std::nullopt);
        Q_EMIT changed();
    }
}

} // namespace corvanta
