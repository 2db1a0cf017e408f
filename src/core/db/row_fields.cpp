/*
 * Turns field names into column names and basic values into text and JSON; the header's templates
 * pick among these overloads by each field's type.
 */
#include "core/db/row_fields.h"

namespace corvanta::row_fields {

QString columnName(const char *fieldName)
{
    QString column;
    for (const char *c = fieldName; *c; ++c) {
        // Each ASCII capital is split off by itself, so "customerID" would become "customer_i_d".
        if (*c >= 'A' && *c <= 'Z')
            column += u'_' + QChar(*c - 'A' + 'a');
        else
            column += QLatin1Char(*c);
    }
    return column;
}

QString text(qint64 value)
{
    return QString::number(value);
}

QString text(double value)
{
    return numberText(value);
}

QString text(const QString &value)
{
    return value;
}

QString text(Instant value)
{
    return isoUtcString(value);
}

JsonValue json(qint64 value)
{
    return value;
}

JsonValue json(double value)
{
    return value;
}

JsonValue json(const QString &value)
{
    return value;
}

JsonValue json(Instant value)
{
    // The cast cuts toward zero instead of rounding.
    return qint64(
        std::chrono::duration_cast<std::chrono::milliseconds>(value.time_since_epoch()).count());
}

} // namespace corvanta::row_fields
