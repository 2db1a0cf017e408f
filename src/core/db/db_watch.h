#pragma once

#include "core/db/db_connection.h"

#include <QElapsedTimer>
#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>

namespace corvanta {

// A query of the local database that is re-run after every change of the tables it reads. It is
// told on the UI thread; `changed` is emitted when a result differs from the one held before. One
// run at a time, and runs that changes cause start at most every kSpacing: a change after a quiet
// spell runs the query at once, and the changes of a burst of writes (a drain marking thousands of
// rows sent) are taken by a run every kSpacing and one after the last. A burst thus costs the
// database a few runs a second, and leaves the UI thread's event loop to the screens in between.
class DbWatchBase : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kSpacing{100};

    // Whether the last run of the query failed (then the value is none).
    bool hasFailed() const { return _failed; }
    void onTablesChanged(corvanta::DbTables tables);
    // Runs the query now, or once the run under way has ended.
    virtual void refresh() = 0;

Q_SIGNALS:
    void changed();

protected:
    DbWatchBase(DbTables tables, QObject *parent);

    static void reportFailure(const std::exception_ptr &error);
    // Runs the query for a change: now, unless a run started less than kSpacing ago; then when
    // that much time has passed.
    void followChange();
    // A run starts now: it reads every change told so far.
    void starting();

    bool _failed = false;
    bool _running = false;
    // A change was told while the query ran: its answer may predate the change.
    bool _stale = false;

private:
    DbTables _tables;
    QElapsedTimer _lastStart;
    QTimer _spaced;
};

template <typename T>
class DbWatch final : public DbWatchBase
{
public:
    using Query = std::function<QFuture<T>()>;

    DbWatch(DbTables tables, Query query, QObject *parent)
        : DbWatchBase(tables, parent)
        , _query(std::move(query))
    {}

    // None until the first result arrives, and after a failed run.
    const std::optional<T> &value() const { return _value; }

    void refresh() override
    {
        if (_running) {
            _stale = true;
            return;
        }
        _running = true;
        starting();
        auto *watcher = new QFutureWatcher<T>(this);
        connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
            watcher->deleteLater();
            _running = false;
            if (std::exchange(_stale, false))
                followChange();
            // A stale answer still shows the table as it was after some of the writes: shown,
            // it keeps a long burst from freezing the view.
            take(*watcher);
        });
        watcher->setFuture(_query());
    }

private:
    void take(QFutureWatcher<T> &watcher)
    {
        try {
            T result = watcher.result();
            if (_value && !_failed && *_value == result)
                return;
            _value = std::move(result);
            _failed = false;
        } catch (...) {
            reportFailure(std::current_exception());
            _value.reset();
            _failed = true;
        }
        Q_EMIT changed();
    }

    Query _query;
    std::optional<T> _value;
};

} // namespace corvanta
