#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QString>

#include <stdexcept>

namespace corvanta {

// The decoded JSON model. CBOR values keep what the backend's records depend on and Qt's JSON
// model loses: integers and doubles stay apart (12 is not 12.0), and object keys keep their order.
using JsonValue = QCborValue;
using JsonObject = QCborMap;
using JsonArray = QCborArray;

// Raised when bytes are not JSON at all; a well-formed body with wrong contents raises
// MalformedResponseException from the record readers instead.
class JsonSyntaxError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Decodes JSON text. Integers that fit in 64 signed bits stay integers; every other number is a
// double, integers of any length included. A number beyond the range of doubles is refused.
JsonValue parseJson(const QByteArray &bytes);
// Raises what parseJson raises for the bytes, without decoding them.
void checkJson(QByteArrayView bytes);

// Encodes compact JSON, keys in insertion order. Doubles are written in their shortest
// round-trip form, and whole doubles keep ".0". Refuses non-finite numbers: JSON has none.
QByteArray toJsonBytes(const JsonValue &value);

// The text of a number as the backend's clients write it: integers as digits, doubles in their
// shortest round-trip form ("12.5", "12.0", "1e+21", "1e-7").
QString numberText(double value);
QString numberText(qint64 value);

// Strict reading of a numeric text (surrounding white space allowed): an optional sign, digits with
// an optional fraction and an optional exponent. Non-finite results count as unreadable.
std::optional<double> parseDecimal(QStringView text);

} // namespace corvanta
