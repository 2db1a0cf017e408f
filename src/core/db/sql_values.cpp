#include "core/db/sql_values.h"

#include "core/db/db_time.h"

#include <QSqlQuery>
#include <QVariant>

namespace corvanta::sql_values {

Instant instant(const QSqlQuery &query, const char *column)
{
    return fromDbSeconds(query.value(QLatin1String(column)).toLongLong());
}

std::optional<Instant> optionalInstant(const QSqlQuery &query, const char *column)
{
    const QVariant value = query.value(QLatin1String(column));
    if (value.isNull())
        return std::nullopt;
    return fromDbSeconds(value.toLongLong());
}

std::optional<QString> optionalText(const QSqlQuery &query, const char *column)
{
    const QVariant value = query.value(QLatin1String(column));
    if (value.isNull())
        return std::nullopt;
    return value.toString();
}

} // namespace corvanta::sql_values
