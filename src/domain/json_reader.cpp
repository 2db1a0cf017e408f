/*
 * Reads single members of a decoded object into C++ types and raises MalformedResponseException
 * when one does not fit. Each public function pairs a policy for absent values with a converter:
 * required gives the fallback or raises, optional gives nullopt, and the read... functions build
 * the converters. A converter runs on present values only, so it need not think of null. All wrong
 * kinds end in wrongType, which keeps the messages in one form.
 */
#include "domain/json_reader.h"

#include <cmath>

namespace corvanta {

// what() carries the type name as a prefix, while message() gives the bare text.
MalformedResponseException::MalformedResponseException(const QString &message)
    : std::runtime_error(QString(QStringLiteral("MalformedResponseException: ") + message).toStdString())
    , _message(message)
{
}

namespace JsonReader {

namespace {

JsonValue lookup(const JsonObject &json, const char *key)
{
    // A missing key gives an undefined value and adds nothing to the object; isAbsent then treats
    // it like a null.
    return json.value(QLatin1String(key));
}

bool isAbsent(const JsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

// The words used for the found kind in messages. True and False are separate CBOR types, so both
// lead to "bool".
QString typeName(const JsonValue &value)
{
    switch (value.type()) {
    case JsonValue::String: return QStringLiteral("String");
    case JsonValue::Integer: return QStringLiteral("int");
    case JsonValue::Double: return QStringLiteral("double");
    case JsonValue::True:
    case JsonValue::False: return QStringLiteral("bool");
    case JsonValue::Array: return QStringLiteral("List");
    case JsonValue::Map: return QStringLiteral("Map");
    default: return QStringLiteral("Null");
    }
}

[[noreturn]] void missing(const char *key, const char *wanted)
{
    throw MalformedResponseException(QStringLiteral("missing \"%1\" (want %2)")
                                         .arg(QLatin1String(key), QLatin1String(wanted)));
}

// Reads a present value with `read`; an absent one gives the fallback or the missing message.
template <typename T, typename Read>
T required(const JsonObject &json, const char *key, const std::optional<T> &fallback,
           const char *wanted, Read read)
{
    const JsonValue value = lookup(json, key);
    // The fallback stands in for an absent value only, never for a wrong one: with a fallback of
    // 0, a null "stock" reads as 0, but "stock": "abc" still raises.
    if (isAbsent(value)) {
        if (fallback)
            return *fallback;
        missing(key, wanted);
    }
    return read(value);
}

template <typename T, typename Read>
std::optional<T> optional(const JsonObject &json, const char *key, Read read)
{
    const JsonValue value = lookup(json, key);
    if (isAbsent(value))
        return std::nullopt;
    return read(value);
}

// This and the functions below return a converter that keeps the two pointers, not copies of the
// texts, so key and wanted must outlive its use. The callers here run it at once, within the same
// call.
auto readString(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (!value.isString())
            wrongType(key, value, wanted);
        return value.toString();
    };
}

// Accepts numbers as well as texts: 12 gives "12" and 12.5 gives "12.5". A bool is refused.
auto readText(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (value.isString())
            return value.toString();
        if (value.isInteger())
            return numberText(value.toInteger());
        if (value.isDouble())
            return numberText(value.toDouble());
        wrongType(key, value, wanted);
    };
}

// Integers beyond 2^53 may be rounded by the conversion to double. Numeric texts go through
// parseDecimal, so "12.50" gives 12.5, while "12 kg" is refused.
auto readDouble(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (value.isInteger())
            return double(value.toInteger());
        if (value.isDouble() && std::isfinite(value.toDouble()))
            return value.toDouble();
        if (value.isString()) {
            if (const auto parsed = parseDecimal(value.toString()))
                return *parsed;
        }
        wrongType(key, value, wanted);
    };
}

auto readInteger(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) -> qint64 {
        // Returned directly, because a detour through double would lose digits beyond 2^53.
        if (value.isInteger())
            return value.toInteger();
        // Refuses non-numbers with the same key and wanted kind, so the message still says that an
        // integer was wanted.
        const double number = readDouble(key, wanted)(value);
        // Cuts toward zero: 12.9 gives 12, -12.9 gives -12 and the text "7.9" gives 7. In the
        // check below, -2^63 itself passes, since it fits a qint64.
        const double truncated = std::trunc(number);
        // Doubles at or beyond 2^63 have no 64-bit integer.
        if (truncated >= 9223372036854775808.0 || truncated < -9223372036854775808.0)
            wrongType(key, value, wanted);
        return qint64(truncated);
    };
}

// Numbers must equal 1 or 0 exactly, so 1.0 is true and 2 is refused. Words must match in lower
// case: "True" is refused, and so is the text "1".
auto readFlag(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (value.isBool())
            return value.toBool();
        if (value.isInteger() || value.isDouble()) {
            const double number = value.isInteger() ? double(value.toInteger()) : value.toDouble();
            if (number == 1)
                return true;
            if (number == 0)
                return false;
        }
        if (value.isString()) {
            const QString word = value.toString();
            if (word == u"true")
                return true;
            if (word == u"false")
                return false;
        }
        wrongType(key, value, wanted);
    };
}

// Takes texts only; a number is refused even if it could be meant as a timestamp.
auto readDate(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (value.isString()) {
            if (const auto instant = parseIsoInstant(value.toString()))
                return *instant;
        }
        wrongType(key, value, wanted);
    };
}

auto readObject(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (!value.isMap())
            wrongType(key, value, wanted);
        return value.toMap();
    };
}

// One element that is no object fails the whole list. The message names the key of the list but
// the kind of that element, so a null among the objects reads as "Null".
auto readObjects(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (!value.isArray())
            wrongType(key, value, wanted);
        QList<JsonObject> list;
        const JsonArray array = value.toArray();
        list.reserve(array.size());
        for (const JsonValue &item : array) {
            if (!item.isMap())
                wrongType(key, item, wanted);
            list.append(item.toMap());
        }
        return list;
    };
}

// As strict as str for each element: a number in the list is refused, not turned into text.
auto readStrings(const char *key, const char *wanted)
{
    return [key, wanted](const JsonValue &value) {
        if (!value.isArray())
            wrongType(key, value, wanted);
        QStringList list;
        const JsonArray array = value.toArray();
        list.reserve(array.size());
        for (const JsonValue &item : array) {
            if (!item.isString())
                wrongType(key, item, wanted);
            list.append(item.toString());
        }
        return list;
    };
}

} // namespace

// With the key "stock", a list as the value and "number" as the wanted kind, the message is
// "stock" (in quotes) is List, want number. All three go into one arg() call, so a "%2" inside a
// key would not be taken for a placeholder.
void wrongType(const char *key, const JsonValue &found, const char *wanted)
{
    throw MalformedResponseException(QStringLiteral("\"%1\" is %2, want %3")
                                         .arg(QLatin1String(key), typeName(found),
                                              QLatin1String(wanted)));
}

// Takes texts alone; a member that may also arrive as a number is read with text instead.
QString str(const JsonObject &json, const char *key, std::optional<QString> fallback)
{
    return required(json, key, fallback, "String", readString(key, "String"));
}

std::optional<QString> strOrNull(const JsonObject &json, const char *key)
{
    // The question mark shows up in the wrong-type message only and tells that null would have
    // been accepted.
    return optional<QString>(json, key, readString(key, "String?"));
}

// An absent value gives "0", so this never raises for a missing key; textOrNull keeps absence
// visible.
QString text(const JsonObject &json, const char *key)
{
    return required(json, key, std::optional<QString>(QStringLiteral("0")), "String or number",
                    readText(key, "String or number"));
}

std::optional<QString> textOrNull(const JsonObject &json, const char *key)
{
    return optional<QString>(json, key, readText(key, "String or number"));
}

qint64 integer(const JsonObject &json, const char *key, std::optional<qint64> fallback)
{
    return required(json, key, fallback, "integer", readInteger(key, "integer"));
}

std::optional<qint64> integerOrNull(const JsonObject &json, const char *key)
{
    return optional<qint64>(json, key, readInteger(key, "integer"));
}

double dbl(const JsonObject &json, const char *key, std::optional<double> fallback)
{
    return required(json, key, fallback, "number", readDouble(key, "number"));
}

std::optional<double> dblOrNull(const JsonObject &json, const char *key)
{
    return optional<double>(json, key, readDouble(key, "number"));
}

bool flag(const JsonObject &json, const char *key, std::optional<bool> fallback)
{
    return required(json, key, fallback, "bool", readFlag(key, "bool"));
}

std::optional<bool> flagOrNull(const JsonObject &json, const char *key)
{
    return optional<bool>(json, key, readFlag(key, "bool"));
}

Instant date(const JsonObject &json, const char *key, std::optional<Instant> fallback)
{
    return required(json, key, fallback, "ISO-8601", readDate(key, "ISO-8601"));
}

std::optional<Instant> dateOrNull(const JsonObject &json, const char *key)
{
    return optional<Instant>(json, key, readDate(key, "ISO-8601"));
}

std::optional<JsonObject> objOrNull(const JsonObject &json, const char *key)
{
    return optional<JsonObject>(json, key, readObject(key, "object"));
}

QList<JsonObject> objects(const JsonObject &json, const char *key)
{
    // T is deduced from the fallback, which therefore has to be passed as a std::optional and not
    // as a bare list.
    return required(json, key, std::optional<QList<JsonObject>>(QList<JsonObject>()),
                    "array of objects", readObjects(key, "array of objects"));
}

// Keeps an absent list apart from an empty one, which objects does not.
std::optional<QList<JsonObject>> objectsOrNull(const JsonObject &json, const char *key)
{
    return optional<QList<JsonObject>>(json, key, readObjects(key, "array of objects"));
}

std::optional<QStringList> stringsOrNull(const JsonObject &json, const char *key)
{
    return optional<QStringList>(json, key, readStrings(key, "array of strings"));
}

} // namespace JsonReader

} // namespace corvanta
