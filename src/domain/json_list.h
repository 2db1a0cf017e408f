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
};

// The objects of the array `key`, each as parseJson decodes it. Nothing when the text is JSON but
// no object; JsonSyntaxError when it is not JSON.
std::optional<JsonList<JsonObject>> objectListFromJsonText(QByteArrayView text,
                                                           std::string_view key);

} // namespace corvanta
