#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <utility>

namespace corvanta {

// A location inside the application: a path with an optional query ("/sales?date=today").
// The path is kept as written; query keys and values are kept decoded, each key once, in the
// order of their first appearance (a repeated key keeps its place and takes the last value).
struct RouteLocation
{
    QString path;
    QList<std::pair<QString, QString>> query;

    // Anything after "#" is dropped.
    static RouteLocation parse(QStringView text);

    // The path, then "?" and the query with every key and value encoded as a query component.
    QString toString() const;

    // The path's segments between "/"; empty segments are kept, so "/" gives none.
    QStringList pathSegments() const;

    std::optional<QString> queryValue(QStringView key) const;
    // Replaces the value of a present key in its place; a new key goes last.
    void setQueryValue(const QString &key, const QString &value);

    friend bool operator==(const RouteLocation &, const RouteLocation &) = default;
};

// Letters, digits and "-._~" stay; a blank becomes "+"; every other UTF-8 byte is written %XX.
QString encodeQueryComponent(QStringView text);
// "+" reads as a blank; %XX sequences are decoded as UTF-8.
QString decodeQueryComponent(QStringView text);

} // namespace corvanta
