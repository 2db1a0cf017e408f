/*
 * Fills a row record from a query's current row, letting the record's own column list decide which
 * columns are read and each field's type pick the overload. The query must already stand on a row;
 * moving it is left to the caller.
 */
#pragma once

#include "core/db/row_fields.h"
#include "domain/instant.h"

#include <QString>

#include <optional>

class QSqlQuery;

// Reading the current row of a query into a row record, column by column, by name.
namespace corvanta::sql_values {

void read(const QSqlQuery &query, const QString &column, qint64 &value);
void read(const QSqlQuery &query, const QString &column, int &value);
void read(const QSqlQuery &query, const QString &column, double &value);
void read(const QSqlQuery &query, const QString &column, QString &value);
void read(const QSqlQuery &query, const QString &column, Instant &value);
void read(const QSqlQuery &query, const QString &column, std::optional<QString> &value);
void read(const QSqlQuery &query, const QString &column, std::optional<Instant> &value);

template <typename Row>
Row readRow(const QSqlQuery &query)
{
    Row row;
    Row::visitColumns(row, [&query](const char *field, auto &value) {
        // SqlAssignments derives its column names the same way, so reading and writing agree.
        read(query, row_fields::columnName(field), value);
    });
    return row;
}

} // namespace corvanta::sql_values
