/*
 * Passes on one kind's outbox rows from a database watch whose row limit grows by a page with each
 * showMore().
 */
#include "core/providers/pending_rows.h"

#include "core/db/app_database.h"

namespace corvanta {

PendingRows::PendingRows(QString kind, AppDatabase *database, std::optional<QString> storeId,
                         QObject *parent)
    : QObject(parent)
{
    if (!database || !storeId)
        return;
    // The limit is read through a callback, so a refresh can see the raised value: 50 at first,
    // then 100.
    _rows = database->watchPendingOfKind(
        std::move(kind), *storeId, [this] { return _limit; }, this);
    connect(_rows, &DbWatchBase::changed, this, &PendingRows::changed);
}

std::optional<OutboxPage> PendingRows::page() const
{
    return _rows ? _rows->value() : std::nullopt;
}

void PendingRows::showMore()
{
    _limit += kPageRows;
    if (_rows)
        _rows->refresh();
}

} // namespace corvanta
