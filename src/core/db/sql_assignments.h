#pragma once

#include "core/db/db_time.h"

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

    template <typename T>
    void add(const char *name, const CompanionValue<T> &value)
    {
        if (value)
            _columns.append({QLatin1String(name), bindable(*value)});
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
