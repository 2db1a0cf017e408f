#pragma once

#include "core/db/app_database.h"
#include "support/manual_clock.h"

#include <QTemporaryDir>
#include <QVariantList>

#include <QTest>

namespace corvanta::test {

// An instant from an ISO-8601 text, for readable test data.
Instant at(const char *iso);

// A database in a fresh folder, with a clock that the test moves.
struct TempDatabase
{
    TempDatabase();

    QString path() const { return dir.filePath(QStringLiteral("kestrova.sqlite")); }
    // Rows of a statement run on a connection of its own, as the file stands now.
    QList<QVariantList> raw(const QString &sql) const;

    QTemporaryDir dir;
    ManualClock clock;
    AppDatabase db;
};

// Runs the event loop until the future is finished; gives its result or throws its error.
template <typename T>
T await(QFuture<T> future)
{
    if (!QTest::qWaitFor([&future] { return future.isFinished(); }, 60'000))
        throw std::runtime_error("the database did not answer");
    if constexpr (std::is_void_v<T>)
        future.waitForFinished();
    else
        return future.result();
}

} // namespace corvanta::test
