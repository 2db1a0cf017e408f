#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QHashFunctions>
#include <QString>

#include <optional>

// The shared text form, JSON form and hash of the database's row records. A record lists its
// fields in column order through visitFields(visitor); everything here is written once for all.
namespace corvanta::row_fields {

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
    row.visitFields([&](const char *name, const auto &value) {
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
    row.visitFields(
        [&](const char *name, const auto &value) { out.insert(QLatin1String(name), json(value)); });
    return out;
}

template <typename Row>
size_t rowHash(const Row &row, size_t seed)
{
    row.visitFields([&](const char *, const auto &value) {
        seed ^= hash(value, 0) + 0x9e3779b9 + (seed << 6) + (seed >> 2);
    });
    return seed;
}

} // namespace corvanta::row_fields
