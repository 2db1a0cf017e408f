/*
 * Gives a test a database file in a folder of its own and a second way into it. Raw reads open
 * their own connection, so they show what is in the file, and the two outbox queries give matching
 * columns for a direct comparison.
 */
#include "support/temp_database.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

#include <stdexcept>

namespace corvanta::test {

Instant at(const char *iso)
{
    const auto instant = parseIsoInstant(QString::fromUtf8(iso));
    // A text that does not parse throws, with the text itself as the message.
    if (!instant)
        throw std::invalid_argument(iso);
    return *instant;
}

Instant TempDatabase::start()
{
    // Advancing by 100 ms already reaches the next full second.
    return at("2024-03-05T12:00:00.900Z");
}

TempDatabase::TempDatabase()
    : _ownClock(std::make_unique<ManualClock>(start()))
    , clock(*_ownClock)
    , db(dir.filePath(QStringLiteral("kestrova.sqlite")), clock)
{}

// _ownClock stays null, and the shared clock has to outlive this object.
TempDatabase::TempDatabase(ManualClock &sharedClock)
    : clock(sharedClock)
    , db(dir.filePath(QStringLiteral("kestrova.sqlite")), clock)
{}

QList<QVariantList> TempDatabase::outboxTallies() const
{
    return raw(QStringLiteral("SELECT kind, store_id, status, quarter, row_count, total_cents, "
                              "credit_due_cents FROM outbox_tally ORDER BY 1, 2, 3, 4"));
}

QList<QVariantList> TempDatabase::outboxCounted() const
{
    // Integer division puts a created_at of 1800 to 2699 into quarter 2. Rounding comes before the
    // cast, which would cut 1249.9 cents to 1249.
    return raw(QStringLiteral("SELECT kind, store_id, status, created_at / 900, COUNT(*), "
                              "SUM(CAST(ROUND(total_amount * 100) AS INTEGER)), "
                              "SUM(CAST(ROUND(credit_due * 100) AS INTEGER)) FROM sales_outbox "
                              "GROUP BY 1, 2, 3, 4 ORDER BY 1, 2, 3, 4"));
}

QList<QVariantList> TempDatabase::raw(const QString &sql) const
{
    const QString name = QUuid::createUuid().toString();
    QList<QVariantList> rows;
    {
        // The block destroys query and connection before removeDatabase, which needs both gone.
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(path());
        if (!connection.open())
            throw std::runtime_error("cannot open test database");
        QSqlQuery query(connection);
        if (!query.exec(sql))
            throw std::runtime_error(sql.toStdString());
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            rows.append(row);
        }
    }
    QSqlDatabase::removeDatabase(name);
    return rows;
}

} // namespace corvanta::test
