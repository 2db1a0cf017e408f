/*
 * Reads one named column of a query's current row into a field, with an overload for each
 * supported field type. The plain overloads turn NULL into 0 or an empty string, while the
 * optional ones test for NULL first and keep it as no value.
 */
#include "core/db/sql_values.h"

#include "core/db/db_time.h"

#include <QSqlQuery>
#include <QVariant>

namespace corvanta::sql_values {

void read(const QSqlQuery &query, const QString &column, qint64 &value)
{
    value = query.value(column).toLongLong();
}

void read(const QSqlQuery &query, const QString &column, int &value)
{
    value = query.value(column).toInt();
}

void read(const QSqlQuery &query, const QString &column, double &value)
{
    value = query.value(column).toDouble();
}

void read(const QSqlQuery &query, const QString &column, QString &value)
{
    value = query.value(column).toString();
}

void read(const QSqlQuery &query, const QString &column, Instant &value)
{
    // NULL becomes 0 seconds here, so a time that may be missing needs the optional overload.
    value = fromDbSeconds(query.value(column).toLongLong());
}

void read(const QSqlQuery &query, const QString &column, std::optional<QString> &value)
{
    const QVariant stored = query.value(column);
    value = stored.isNull() ? std::nullopt : std::optional(stored.toString());
}

void read(const QSqlQuery &query, const QString &column, std::optional<Instant> &value)
{
    const QVariant stored = query.value(column);
    value = stored.isNull() ? std::nullopt : std::optional(fromDbSeconds(stored.toLongLong()));
}

} // namespace corvanta::sql_values
