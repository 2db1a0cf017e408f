#pragma once

#include "domain/instant.h"
#include "domain/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>

namespace corvanta {

// A backend record that lacks a value or holds one of the wrong kind. Its own type: not a
// transport failure of the HTTP client.
class MalformedResponseException : public std::runtime_error
{
public:
    explicit MalformedResponseException(const QString &message);
    const QString &message() const { return _message; }

private:
    QString _message;
};

// Typed, strict reading of one key of a decoded JSON object. A missing key and a JSON null are
// both "absent". Forms the backend writes loosely are accepted: numbers as numeric texts, booleans
// as 1/0 or "true"/"false", dates as ISO-8601 (without a zone read as UTC). Anything else raises
// MalformedResponseException naming the key, the kind found and the kind wanted.
namespace JsonReader {

QString str(const JsonObject &json, const char *key, std::optional<QString> fallback = std::nullopt);
std::optional<QString> strOrNull(const JsonObject &json, const char *key);

QString text(const JsonObject &json, const char *key);
std::optional<QString> textOrNull(const JsonObject &json, const char *key);

qint64 integer(const JsonObject &json, const char *key, std::optional<qint64> fallback = std::nullopt);
std::optional<qint64> integerOrNull(const JsonObject &json, const char *key);

double dbl(const JsonObject &json, const char *key, std::optional<double> fallback = std::nullopt);
std::optional<double> dblOrNull(const JsonObject &json, const char *key);

bool flag(const JsonObject &json, const char *key, std::optional<bool> fallback = std::nullopt);
std::optional<bool> flagOrNull(const JsonObject &json, const char *key);

Instant date(const JsonObject &json, const char *key, std::optional<Instant> fallback = std::nullopt);
std::optional<Instant> dateOrNull(const JsonObject &json, const char *key);

std::optional<JsonObject> objOrNull(const JsonObject &json, const char *key);

QList<JsonObject> objects(const JsonObject &json, const char *key);
std::optional<QList<JsonObject>> objectsOrNull(const JsonObject &json, const char *key);

std::optional<QStringList> stringsOrNull(const JsonObject &json, const char *key);

// The wrong-type failure, for records that check a value's kind themselves.
[[noreturn]] void wrongType(const char *key, const JsonValue &found, const char *wanted);

} // namespace JsonReader

} // namespace corvanta
