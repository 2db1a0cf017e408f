#include "features/promotions/providers/promo_pick_provider.h"

#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_watch.h"

#include <QPointer>

namespace corvanta {

PromoPickProvider::PromoPickProvider(CachedProducts &catalog, QObject *parent)
    : QObject(parent)
    , _catalog(catalog)
{
    load();
    refreshThenLoad();
    QPointer self(this);
    _watch = _catalog.watch([self] {
        if (self)
            self->load();
    });
}

PromoPickProvider::~PromoPickProvider() = default;

void PromoPickProvider::setSearch(const QString &text)
{
    _query = text;
    load();
}

QCoro::Task<> PromoPickProvider::refreshThenLoad()
{
    QPointer self(this);
    const bool applied = co_await _catalog.refresh();
    if (self && applied)
        co_await load();
}

QCoro::Task<> PromoPickProvider::load()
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
        _status.succeed();
        Q_EMIT changed();
    } catch (...) {
        // Nothing on the device and no answer: the list stays as it was until the next search.
        ErrorReporter::report(std::current_exception(), QStringLiteral("promotions: picker"));
    }
}

} // namespace corvanta
