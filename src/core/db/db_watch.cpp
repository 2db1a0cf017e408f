#include "core/db/db_watch.h"

#include "core/observability/error_reporter.h"

namespace corvanta {

void DbWatchBase::onTablesChanged(DbTables tables)
{
    if (tables & _tables)
        refresh();
}

void DbWatchBase::reportFailure(const std::exception_ptr &error)
{
    ErrorReporter::report(error, QStringLiteral("AppDatabase.watch"));
}

} // namespace corvanta
