#pragma once

#include "core/db/db_time.h"
#include "core/db/row_fields.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <optional>

namespace corvanta {

// A companion field: absent (not written) or given. A nullable column is given as an inner
// optional, whose empty state writes NULL.
template <typename T>
using CompanionValue = std::optional<T>;

// The given columns of a companion with the values to bind, in column order.
class SqlAssignments
{
public:
    struct Column
    {
        QString name;
        QVariant value;
    };

    // The given fields of a companion of `Row`, which shares the row's field names.
    template <typename Row, typename Companion>
    static SqlAssignments of(const Companion &companion)
    {
        SqlAssignments out;
        Row::visitColumns(companion, [&out](const char *field, const auto &value) {
            if (value)
                out._columns.append({row_fields::columnName(field), bindable(*value)});
        });
        return out;
    }

    const QList<Column> &columns() const { return _columns; }

private:
    template <typename T>
    static QVariant bindable(const T &value)
    {
        return QVariant::fromValue(value);
    }
    static QVariant bindable(Instant value) { return toDbSeconds(value); }
    template <typename T>
    static QVariant bindable(const std::optional<T> &value)
    {
        return value ? bindable(*value) : QVariant();
    }

    QList<Column> _columns;
};

} // namespace corvanta
