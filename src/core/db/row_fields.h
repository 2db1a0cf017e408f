#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// The shared text form, JSON form and hash of the database's row records. A record lists its
// fields in column order through a static visitColumns(fields, visitor), which its companion
// shares; everything here is written once for all tables.
namespace corvanta::row_fields {

// The column of a field: "offlineSyncId" is stored in "offline_sync_id".
QString columnName(const char *fieldName);

QString text(qint64 value);
QString text(double value);
QString text(const QString &value);
QString text(Instant value);

JsonValue json(qint64 value);
JsonValue json(double value);
JsonValue json(const QString &value);
JsonValue json(Instant value); // whole milliseconds since the epoch

inline QString text(int value)
{
    return text(qint64(value));
}
inline JsonValue json(int value)
{
    return json(qint64(value));
}

template <typename T>
QString text(const std::optional<T> &value)
{
    return value ? text(*value) : QStringLiteral("null");
}

template <typename T>
JsonValue json(const std::optional<T> &value)
{
    return value ? json(*value) : JsonValue(JsonValue::Null);
}

inline size_t hash(Instant value, size_t seed)
{
    return ::qHash(qint64(value.time_since_epoch().count()), seed);
}

template <typename T>
size_t hash(const T &value, size_t seed)
{
    using ::qHash;
    return qHash(value, seed);
}

template <typename T>
size_t hash(const std::optional<T> &value, size_t seed)
{
    return value ? hash(*value, seed) : ::qHash(-1, seed);
}

template <typename Row>
QString rowText(const Row &row)
{
    QString out = QLatin1String(Row::kRecordName) + u'(';
    bool first = true;
    Row::visitColumns(row, [&](const char *name, const auto &value) {
        if (!first)
            out += QLatin1String(", ");
        first = false;
        out += QLatin1String(name) + QLatin1String(": ") + text(value);
    });
    return out + u')';
}

template <typename Row>
JsonObject rowJson(const Row &row)
{
    JsonObject out;
    Row::visitColumns(row, [&](const char *name, const auto &value) {
        out.insert(QLatin1String(name), json(value));
    });
    return out;
}

template <typename Row>
size_t rowHash(const Row &row, size_t seed)
{
    Row::visitColumns(row, [&](const char *, const auto &value) {
        seed ^= hash(value, 0) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    });
    return seed;
}

} // namespace corvanta::row_fields

namespace corvanta {

// The base of a row record `Row`, which lists its fields through visitFields: its text form
// ("Row(a: 1, b: null)"), its JSON form, equality and hash over every field.
template <typename Row>
struct RowRecord
{
    QString toString() const { return row_fields::rowText(static_cast<const Row &>(*this)); }
    JsonObject toJson() const { return row_fields::rowJson(static_cast<const Row &>(*this)); }

    friend size_t qHash(const Row &row, size_t seed = 0) { return row_fields::rowHash(row, seed); }
    friend bool operator==(const RowRecord &, const RowRecord &) = default;
};

} // namespace corvanta
