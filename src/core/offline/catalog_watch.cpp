/*
 * Each productCacheChanged signal of the database reaches the callback through the debouncer.
 */
#include "core/offline/catalog_watch.h"

#include "core/db/app_database.h"

namespace corvanta {

CatalogWatch::CatalogWatch(AppDatabase *database, std::function<void()> callback)
    : _callback(std::move(callback))
{
    if (database) {
        _subscription = QObject::connect(database, &AppDatabase::productCacheChanged, database,
                                         [this] { _debounce.run(_callback); });
    }
}

CatalogWatch::~CatalogWatch()
{
    cancel();
}

void CatalogWatch::cancel()
{
    // The connected lambda holds a bare this, so the connection must end before the watch does.
    QObject::disconnect(_subscription);
    _debounce.cancel();
}

} // namespace corvanta
