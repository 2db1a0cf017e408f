#pragma once

#include "domain/json.h"

#include <QByteArray>
#include <QString>

#include <simdjson.h>

#include <optional>
#include <string_view>

// The parser under parseJson, for the readers that go from JSON text straight to records without
// the JsonValue model in between. Only the domain layer sees the parser.
namespace corvanta::json_dom {

// The parser of parseJson, for the readers of large documents, so that the thread keeps the
// buffers of one large document only. Its elements live until the next parse, so a reader may
// not parse again while it holds one.
simdjson::dom::parser &documentParser();

// Parses as parseJson does (integers beyond 64 bits read as doubles) and raises the same
// JsonSyntaxError. The element lives in the parser until its next parse.
simdjson::dom::element parse(simdjson::dom::parser &parser, const char *bytes, size_t size);

// A string of the text as parseJson makes it.
QString text(std::string_view utf8);

// The value as parseJson makes it.
JsonValue value(simdjson::dom::element element);
// The value as parseJson makes it, and into `text` the JSON text that toJsonBytes writes for that
// value, written from the parsed text; empty when an object of it repeats a key, whose decoded form
// keeps one member only.
JsonValue valueAndText(simdjson::dom::element element, QByteArray &text);

// The array under `key`, when the object's member of that name (its last one, as in the decoded
// object) is an array; every other member, and that one when it is no array, goes into `others`
// as parseJson decodes it.
std::optional<simdjson::dom::array> arrayAndOthers(simdjson::dom::object object,
                                                   std::string_view key, JsonObject &others);

} // namespace corvanta::json_dom
