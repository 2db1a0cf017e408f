#pragma once

#include "domain/json.h"

#include <QByteArrayView>
#include <QList>

#include <optional>
#include <string_view>

namespace corvanta {

// A JSON object that carries one long array of records, such as a page of a list or of a change
// feed, read straight from its text: the records of that array without the JsonValue model of the
// whole text.
template <typename T>
struct JsonList
{
    // The array's objects in order; other elements are skipped, and a member of that name that
    // is no array gives none.
    QList<T> records;
    // The object's other members, as parseJson decodes them, with the member of that name when it
    // is no array: the reader tells a wrong kind from an absent list.
    JsonObject others;
    // The places in `records`, in order, of the records that hold a text or key anywhere in them,
    // nested ones included, longer than the reader was asked to look for; empty when it was asked
    // for none.
    QList<qsizetype> withLongTexts;
    // From objectListFromJsonText, each record's JSON text as toJsonBytes writes it (empty for one
    // that repeats a key), so that a writer of the records need not write them again.
    QList<QByteArray> texts;
};

// The objects of the array `key`, each as parseJson decodes it, with its text. With
// `longTextBytes`, the records that hold a text or key of more UTF-8 bytes than that, at any depth,
// are named in `withLongTexts`: the lengths are seen before the texts are decoded, so that a reader
// can bound its texts at little cost. Nothing when the text is JSON but no object; JsonSyntaxError
// when it is not JSON.
std::optional<JsonList<JsonObject>>
objectListFromJsonText(QByteArrayView text, std::string_view key,
                       std::optional<size_t> longTextBytes = std::nullopt);

} // namespace corvanta
