#include "core/db/db_watch.h"

#include "core/observability/error_reporter.h"

namespace corvanta {

DbWatchBase::DbWatchBase(DbTables tables, QObject *parent)
    : QObject(parent)
    , _tables(tables)
{
    _spaced.setSingleShot(true);
    connect(&_spaced, &QTimer::timeout, this, &DbWatchBase::refresh);
}

void DbWatchBase::onTablesChanged(DbTables tables)
{
    if (tables & _tables)
        followChange();
}

void DbWatchBase::followChange()
{
    // The run the timer starts reads this change too.
    if (_spaced.isActive())
        return;
    if (!_lastStart.isValid() || _lastStart.hasExpired(kSpacing.count()))
        refresh();
    else
        _spaced.start(kSpacing - std::chrono::milliseconds(_lastStart.elapsed()));
}

void DbWatchBase::starting()
{
    _spaced.stop();
    _lastStart.start();
}

void DbWatchBase::reportFailure(const std::exception_ptr &error)
{
    ErrorReporter::report(error, QStringLiteral("AppDatabase.watch"));
}

} // namespace corvanta
