#pragma once

#include "core/db/app_database.h"
#include "support/await.h"
#include "support/manual_clock.h"

#include <QTemporaryDir>
#include <QVariantList>

#include <memory>

namespace corvanta::test {

// An instant from an ISO-8601 text, for readable test data.
Instant at(const char *iso);

// A database in a fresh folder, with a clock that the test moves: its own, or one that the rest
// of the test shares.
struct TempDatabase
{
    // Where a clock of its own starts.
    static Instant start();

    TempDatabase();
    explicit TempDatabase(ManualClock &sharedClock);

    QString path() const { return dir.filePath(QStringLiteral("kestrova.sqlite")); }
    // Rows of a statement run on a connection of its own, as the file stands now.
    QList<QVariantList> raw(const QString &sql) const;
    // The outbox's tally rows, and what counting its rows gives, in the same order and form.
    QList<QVariantList> outboxTallies() const;
    QList<QVariantList> outboxCounted() const;

    QTemporaryDir dir;

private:
    std::unique_ptr<ManualClock> _ownClock;

public:
    ManualClock &clock;
    AppDatabase db;
};

} // namespace corvanta::test
