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
    // Read once: a second reading could pass the spacing and hand the timer a negative wait, which
    // it refuses, and the change would never be read.
    const qint64 since = _lastStart.isValid() ? _lastStart.elapsed() : kSpacing.count();
    if (since >= kSpacing.count())
        refresh();
    else
        _spaced.start(kSpacing - std::chrono::milliseconds(since));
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
