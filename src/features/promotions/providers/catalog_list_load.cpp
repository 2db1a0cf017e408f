/*
 * Keeps a product list in step with the offline catalogue. start() reads at once, asks for a
 * catalogue refresh and sets up a watch, and each of these leads to fetch(). Tickets let a newer
 * read overrule an older one there, and changed() tells listeners to look again.
 */
#include "features/promotions/providers/catalog_list_load.h"

#include "core/i18n/translator.h"
#include "core/network/error_message.h"
#include "core/observability/error_reporter.h"
#include "core/offline/cached_products.h"
#include "core/offline/catalog_watch.h"

#include <QPointer>

namespace corvanta {

CatalogListLoad::CatalogListLoad(CachedProducts &catalog, const Translator &translator,
                                 Config config, QObject *parent)
    : QObject(parent)
    , _catalog(catalog)
    , _translator(translator)
    , _config(std::move(config))
{}

CatalogListLoad::~CatalogListLoad() = default;

void CatalogListLoad::start()
{
    fetch();
    // Neither task is awaited, so the first read need not wait for the refresh.
    refreshThenFetch();
    QPointer self(this);
    _watch = _catalog.watch([self] {
        if (self)
            self->fetch(true);
    });
}

QCoro::Task<> CatalogListLoad::refreshThenFetch()
{
    QPointer self(this);
    const bool applied = co_await _catalog.refresh();
    // The rows are on screen by then, maybe being typed into: the reload must not stand a
    // loading state in their place.
    if (applied && self)
        co_await fetch(true);
}

QCoro::Task<> CatalogListLoad::fetch(bool silent)
{
    QPointer self(this);
    const LoadStatus::Ticket ticket = _status.begin(silent);
    if (!silent)
        Q_EMIT changed();
    // Asked for on every read, so each one follows the editor's current state.
    const CatalogQuery query = _config.query();
    try {
        CatalogPage page = co_await _catalog.find(query);
        // If read B begins while read A is waiting, A's ticket is no longer the latest and A
        // leaves the rows and the status to B.
        if (!self || !_status.isLatest(ticket))
            co_return;
        _items = std::move(page.items);
        _status.succeed();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        ErrorReporter::report(failure, _config.context);
        if (!self || !_status.isLatest(ticket))
            co_return;
        std::optional<QString> message;
        if (_items.isEmpty() && !_config.showsRows())
            message = writeErrorMessage(_translator, failure,
                                        _translator.tr(QStringLiteral("common.error")));
        _status.fail(std::move(message));
    }
    Q_EMIT changed();
}

} // namespace corvanta
