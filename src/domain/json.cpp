#include "domain/json.h"

#include "domain/json_dom.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>

namespace corvanta {

namespace {

// Keys and texts are nearly always plain ASCII, which goes into the CBOR containers as it is,
// without a QString of its own.
bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

QLatin1String latin1(std::string_view text)
{
    return QLatin1String(text.data(), qsizetype(text.size()));
}

// QString::fromUtf8 drops a leading byte-order mark, but inside a JSON text U+FEFF is a character
// like any other: "\uFEFFid" is not the key "id". The parser has checked the UTF-8.
QString utf16(std::string_view text)
{
    if (!text.starts_with("\xEF\xBB\xBF"))
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    return decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
}

void insertMember(JsonObject &object, std::string_view key, const JsonValue &value)
{
    if (isAscii(key))
        object.insert(latin1(key), value);
    else
        object.insert(utf16(key), value);
}

// The longest text writeNumber() makes: a sign, "0.", five zeros and seventeen digits.
constexpr size_t kNumberTextSize = 32;

// Writes a finite double as the backend's clients do: its shortest round-trip digits laid out by
// the rule of ECMAScript's Number::toString, with ".0" kept on whole numbers. Gives the end.
// Written into the caller's buffer: a product's prices are written without a text of their own.
char *writeNumber(char *out, double value)
{
    if (value == 0) {
        const std::string_view zero = std::signbit(value) ? "-0.0" : "0.0";
        return std::copy(zero.begin(), zero.end(), out);
    }
    char scientific[kNumberTextSize];
    const auto result = std::to_chars(scientific, scientific + sizeof scientific, value,
                                      std::chars_format::scientific);
    const std::string_view written(scientific, size_t(result.ptr - scientific));
    const size_t e = written.find('e');
    const bool negative = written.front() == '-';
    char digits[20];
    int k = 0;
    for (char c : written.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.')
            digits[k++] = c;
    }
    // The buffer holds no terminating zero: read the exponent within the text only.
    const char *exponentText = written.data() + e + 1;
    if (*exponentText == '+')
        ++exponentText;
    int exponent = 0;
    std::from_chars(exponentText, result.ptr, exponent);
    const int n = exponent + 1;

    if (negative)
        *out++ = '-';
    const auto put = [&out](const char *from, int count) { out = std::copy_n(from, count, out); };
    const auto zeros = [&out](int count) { out = std::fill_n(out, count, '0'); };
    if (k <= n && n <= 21) {
        put(digits, k);
        zeros(n - k);
        put(".0", 2);
    } else if (0 < n && n <= 21) {
        put(digits, n);
        *out++ = '.';
        put(digits + n, k - n);
    } else if (-6 < n && n <= 0) {
        put("0.", 2);
        zeros(-n);
        put(digits, k);
    } else {
        *out++ = digits[0];
        if (k > 1) {
            *out++ = '.';
            put(digits + 1, k - 1);
        }
        put(n - 1 >= 0 ? "e+" : "e-", 2);
        out = std::to_chars(out, out + 4, std::abs(n - 1)).ptr;
    }
    return out;
}

// JSON's two-character escapes, by the byte they stand for; other control bytes go as \u00XX.
constexpr std::array<std::pair<char, std::string_view>, 7> kShortEscapes{{{'"', "\\\""},
                                                                          {'\\', "\\\\"},
                                                                          {'\b', "\\b"},
                                                                          {'\f', "\\f"},
                                                                          {'\n', "\\n"},
                                                                          {'\r', "\\r"},
                                                                          {'\t', "\\t"}}};

// A unit of UTF-8 or UTF-16 as a number, so that bytes beyond ASCII count as large.
char16_t unitValue(char unit)
{
    return char16_t(static_cast<unsigned char>(unit));
}

char16_t unitValue(char16_t unit)
{
    return unit;
}

void appendEscape(QByteArray &out, char16_t unit)
{
    const auto escape =
        std::find_if(kShortEscapes.begin(), kShortEscapes.end(),
                     [unit](const auto &entry) { return unitValue(entry.first) == unit; });
    if (escape != kShortEscapes.end()) {
        out.append(escape->second.data(), qsizetype(escape->second.size()));
        return;
    }
    char numbered[7];
    std::snprintf(numbered, sizeof numbered, "\\u%04x", unsigned(unit));
    out.append(numbered);
}

bool needsNoEscape(char16_t unit)
{
    return unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\';
}

// UTF-8 of anything beyond ASCII has no byte that needs an escape.
void appendBeyondAscii(QByteArray &out, const char *units, qsizetype size)
{
    out.append(units, size);
}

void appendBeyondAscii(QByteArray &out, const char16_t *units, qsizetype size)
{
    out.append(QStringView(units, size).toUtf8());
}

// Written straight from the text's own units, UTF-16 of a decoded value or UTF-8 of a parsed
// text: texts are nearly all ASCII that needs no escape, which goes over a unit a byte without a
// UTF-8 copy of the whole text first.
template <typename Unit>
void appendString(QByteArray &out, const Unit *units, qsizetype size)
{
    out.append('"');
    qsizetype i = 0;
    while (i < size) {
        qsizetype end = i;
        while (end < size && needsNoEscape(unitValue(units[end])))
            ++end;
        if (end > i) {
            const qsizetype at = out.size();
            out.resize(at + (end - i));
            std::copy(units + i, units + end, out.data() + at);
            i = end;
        } else if (unitValue(units[i]) >= 0x80) {
            while (end < size && unitValue(units[end]) >= 0x80)
                ++end;
            appendBeyondAscii(out, units + i, end - i);
            i = end;
        } else {
            appendEscape(out, unitValue(units[i]));
            ++i;
        }
    }
    out.append('"');
}

void appendString(QByteArray &out, QStringView text)
{
    appendString(out, text.utf16(), text.size());
}

void appendString(QByteArray &out, std::string_view utf8)
{
    appendString(out, utf8.data(), qsizetype(utf8.size()));
}

void appendInteger(QByteArray &out, qint64 value)
{
    char digits[24];
    const auto written = std::to_chars(std::begin(digits), std::end(digits), value);
    out.append(digits, qsizetype(written.ptr - digits));
}

void appendDouble(QByteArray &out, double value)
{
    if (!std::isfinite(value))
        throw std::invalid_argument("JSON cannot hold a non-finite number");
    char text[kNumberTextSize];
    out.append(text, qsizetype(writeNumber(text, value) - text));
}

// The JSON text of a value decoded from a parsed text, written as toJsonBytes writes the value,
// from the parsed text rather than from the value.
struct DecodedText
{
    QByteArray text;
    // False once an object repeats a key: the decoded object keeps one member, the text both.
    bool faithful = true;
};

// Decodes the element and, when `out` is given, writes its text there as it goes.
JsonValue fromElement(simdjson::dom::element element, DecodedText *out = nullptr)
{
    using simdjson::dom::element_type;
    switch (element.type()) {
    case element_type::OBJECT: {
        JsonObject object;
        const simdjson::dom::object fields = element.get_object().value_unsafe();
        if (out)
            out->text.append('{');
        bool first = true;
        for (auto field : fields) {
            if (out) {
                if (!first)
                    out->text.append(',');
                appendString(out->text, field.key);
                out->text.append(':');
            }
            first = false;
            insertMember(object, field.key, fromElement(field.value, out));
        }
        if (out) {
            out->text.append('}');
            out->faithful = out->faithful && object.size() == qsizetype(fields.size());
        }
        return object;
    }
    case element_type::ARRAY: {
        JsonArray array;
        const simdjson::dom::array items = element.get_array().value_unsafe();
        if (out)
            out->text.append('[');
        for (auto item : items) {
            if (out && !array.isEmpty())
                out->text.append(',');
            array.append(fromElement(item, out));
        }
        if (out)
            out->text.append(']');
        return array;
    }
    case element_type::STRING: {
        const std::string_view text = element.get_string().value_unsafe();
        if (out)
            appendString(out->text, text);
        return isAscii(text) ? JsonValue(latin1(text)) : JsonValue(utf16(text));
    }
    case element_type::INT64: {
        const qint64 number = element.get_int64().value_unsafe();
        if (out)
            appendInteger(out->text, number);
        return number;
    }
    case element_type::UINT64: {
        const double number = double(element.get_uint64().value_unsafe());
        if (out)
            appendDouble(out->text, number);
        return number;
    }
    case element_type::DOUBLE: {
        const double number = element.get_double().value_unsafe();
        if (out)
            appendDouble(out->text, number);
        return number;
    }
    case element_type::BOOL: {
        const bool flag = element.get_bool().value_unsafe();
        if (out)
            out->text.append(flag ? "true" : "false");
        return flag;
    }
    case element_type::NULL_VALUE:
        break;
    }
    if (out)
        out->text.append("null");
    return JsonValue(JsonValue::Null);
}

void appendValue(QByteArray &out, const JsonValue &value)
{
    switch (value.type()) {
    case JsonValue::Map: {
        out.append('{');
        bool first = true;
        const JsonObject object = value.toMap();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (!first)
                out.append(',');
            first = false;
            appendString(out, it.key().toString());
            out.append(':');
            appendValue(out, it.value());
        }
        out.append('}');
        return;
    }
    case JsonValue::Array: {
        out.append('[');
        bool first = true;
        for (const JsonValue &item : value.toArray()) {
            if (!first)
                out.append(',');
            first = false;
            appendValue(out, item);
        }
        out.append(']');
        return;
    }
    case JsonValue::String:
        appendString(out, value.toString());
        return;
    case JsonValue::Integer:
        appendInteger(out, value.toInteger());
        return;
    case JsonValue::Double:
        appendDouble(out, value.toDouble());
        return;
    case JsonValue::True:
        out.append("true");
        return;
    case JsonValue::False:
        out.append("false");
        return;
    default:
        out.append("null");
        return;
    }
}

bool isIntegerToken(std::string_view token)
{
    const std::string_view digits = token.substr(token.starts_with('-') ? 1 : 0);
    return !digits.empty() &&
           std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the integer fits where the parser keeps integers: int64 below zero, uint64 above.
bool fitsIn64Bits(std::string_view token)
{
    const char *end = token.data() + token.size();
    std::from_chars_result result;
    if (token.starts_with('-')) {
        std::int64_t value = 0;
        result = std::from_chars(token.data(), end, value);
    } else {
        std::uint64_t value = 0;
        result = std::from_chars(token.data(), end, value);
    }
    return result.ec != std::errc::result_out_of_range;
}

// The parser refuses integers beyond 64 bits as a whole document. A fraction turns them into the
// doubles they are read as; the text of strings is left alone. Nothing when there is none.
std::optional<QByteArray> widenBigIntegers(const QByteArray &bytes)
{
    const auto isNumberChar = [](char c) {
        return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
    };
    QByteArray out;
    out.reserve(bytes.size() + 16);
    bool widened = false;
    bool inString = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const char c = bytes[i];
        if (inString) {
            const qsizetype length = c == '\\' && i + 1 < bytes.size() ? 2 : 1;
            out.append(bytes.constData() + i, length);
            inString = c != '"';
            i += length;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            qsizetype end = i;
            while (end < bytes.size() && isNumberChar(bytes[end]))
                ++end;
            const std::string_view token(bytes.constData() + i, size_t(end - i));
            out.append(token.data(), qsizetype(token.size()));
            if (isIntegerToken(token) && !fitsIn64Bits(token)) {
                out.append(".0");
                widened = true;
            }
            i = end;
        } else {
            out.append(c);
            inString = c == '"';
            ++i;
        }
    }
    return widened ? std::optional(out) : std::nullopt;
}

} // namespace

namespace json_dom {

simdjson::dom::parser &documentParser()
{
    // One per thread: it keeps its buffers between documents.
    thread_local simdjson::dom::parser parser;
    return parser;
}

simdjson::dom::element parse(simdjson::dom::parser &parser, const char *bytes, size_t size)
{
    // An empty view may hold no pointer at all, which the parser must never be handed.
    if (size == 0)
        throw JsonSyntaxError("invalid JSON: empty text");
    simdjson::dom::element root;
    auto error = parser.parse(bytes, size).get(root);
    if (error == simdjson::NUMBER_ERROR) {
        const QByteArray text = QByteArray::fromRawData(bytes, qsizetype(size));
        if (const std::optional<QByteArray> widened = widenBigIntegers(text))
            error = parser.parse(widened->constData(), size_t(widened->size())).get(root);
    }
    if (error)
        throw JsonSyntaxError(std::string("invalid JSON: ") + simdjson::error_message(error));
    return root;
}

QString text(std::string_view utf8)
{
    return utf16(utf8);
}

JsonValue value(simdjson::dom::element element)
{
    return fromElement(element);
}

JsonValue valueAndText(simdjson::dom::element element, QByteArray &text)
{
    DecodedText out;
    // A product's text fits without growing the buffer.
    out.text.reserve(1024);
    JsonValue decoded = fromElement(element, &out);
    text = out.faithful ? std::move(out.text) : QByteArray();
    return decoded;
}

std::optional<simdjson::dom::array> arrayAndOthers(simdjson::dom::object object,
                                                   std::string_view key, JsonObject &others)
{
    std::optional<simdjson::dom::element> list;
    for (auto field : object) {
        if (field.key == key)
            list = field.value;
        else
            insertMember(others, field.key, fromElement(field.value));
    }
    if (!list)
        return std::nullopt;
    if (list->type() != simdjson::dom::element_type::ARRAY) {
        insertMember(others, key, fromElement(*list));
        return std::nullopt;
    }
    return list->get_array().value_unsafe();
}

} // namespace json_dom

JsonValue parseJson(const QByteArray &bytes)
{
    simdjson::dom::parser &parser = json_dom::documentParser();
    return fromElement(json_dom::parse(parser, bytes.constData(), size_t(bytes.size())));
}

void checkJson(QByteArrayView bytes)
{
    json_dom::parse(json_dom::documentParser(), bytes.data(), size_t(bytes.size()));
}

QByteArray toJsonBytes(const JsonValue &value)
{
    QByteArray out;
    // A product or a sale's line: most texts written fit without growing the buffer.
    out.reserve(1024);
    appendValue(out, value);
    return out;
}

QString numberText(qint64 value)
{
    return QString::number(value);
}

QString numberText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("Infinity") : QStringLiteral("-Infinity");
    char text[kNumberTextSize];
    const char *end = writeNumber(text, value);
    return QString::fromLatin1(text, qsizetype(end - text));
}

std::optional<double> parseDecimal(QStringView text)
{
    const QByteArray latin = text.trimmed().toLatin1();
    const char *begin = latin.constData();
    const char *end = begin + latin.size();
    const char *p = begin;
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char *mantissa = p;
    bool digits = false;
    while (p != end && *p >= '0' && *p <= '9') {
        ++p;
        digits = true;
    }
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') {
            ++p;
            digits = true;
        }
    }
    if (!digits)
        return std::nullopt;
    if (p != end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p != end && (*p == '+' || *p == '-'))
            ++p;
        const char *exponentDigits = p;
        while (p != end && *p >= '0' && *p <= '9')
            ++p;
        if (p == exponentDigits)
            return std::nullopt;
    }
    if (p != end)
        return std::nullopt;

    // from_chars takes no leading '+', and a lone '.' before digits is fine for it.
    double value = 0;
    const auto result = std::from_chars(mantissa, end, value);
    if (result.ec != std::errc() || result.ptr != end || !std::isfinite(value))
        return std::nullopt;
    return *begin == '-' ? -value : value;
}

} // namespace corvanta
