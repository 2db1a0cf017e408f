#pragma once

#include "domain/instant.h"

#include <QString>

#include <optional>

class QSqlQuery;

// Reading typed values of the current row of a query by column name.
namespace corvanta::sql_values {

Instant instant(const QSqlQuery &query, const char *column);
std::optional<Instant> optionalInstant(const QSqlQuery &query, const char *column);
std::optional<QString> optionalText(const QSqlQuery &query, const char *column);

} // namespace corvanta::sql_values
