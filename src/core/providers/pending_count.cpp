#include "core/providers/pending_count.h"

#include "core/db/app_database.h"

namespace corvanta {

PendingCount::PendingCount(AppDatabase *database, QObject *parent)
    : QObject(parent)
{
    if (!database)
        return;
    _count = database->watchPendingCount(this);
    connect(_count, &DbWatchBase::changed, this, &PendingCount::changed);
}

std::optional<int> PendingCount::value() const
{
    return _count ? _count->value() : std::nullopt;
}

} // namespace corvanta
