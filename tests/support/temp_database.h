#pragma once

#include "core/db/app_database.h"
#include "support/await.h"
#include "support/manual_clock.h"

#include <QTemporaryDir>
#include <QVariantList>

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

} // namespace corvanta::test
