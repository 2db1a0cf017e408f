/*
 * Reads the records of one array straight from the parsed text. The text goes into the thread's
 * document parser, arrayAndOthers parts the wanted array from the other members, and each object
 * in it is measured for long texts, then decoded and written out again. The elements live in that
 * parser, so nothing in the loop may parse with it.
 */
#include "domain/json_list.h"

#include "domain/json_dom.h"

namespace corvanta {

namespace {

// Whether the value holds a text, or an object a key, of more than `bytes` anywhere in it: a text
// nested in a list or an object takes as much room as one of the record's own.
bool holdsTextLongerThan(simdjson::dom::element value, size_t bytes)
{
    switch (value.type()) {
    case simdjson::dom::element_type::STRING:
        return value.get_string().value_unsafe().size() > bytes;
    case simdjson::dom::element_type::OBJECT: {
        const simdjson::dom::object object = value.get_object().value_unsafe();
        for (const auto field : object) {
            if (field.key.size() > bytes || holdsTextLongerThan(field.value, bytes))
                return true;
        }
        return false;
    }
    case simdjson::dom::element_type::ARRAY: {
        const simdjson::dom::array items = value.get_array().value_unsafe();
        for (const simdjson::dom::element item : items) {
            if (holdsTextLongerThan(item, bytes))
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

std::optional<JsonList<JsonObject>> objectListFromJsonText(QByteArrayView text,
                                                           std::string_view key,
                                                           std::optional<size_t> longTextBytes)
{
    const simdjson::dom::element root =
        json_dom::parse(json_dom::documentParser(), text.data(), size_t(text.size()));
    if (root.type() != simdjson::dom::element_type::OBJECT)
        return std::nullopt;
    JsonList<JsonObject> list;
    const auto items = json_dom::arrayAndOthers(root.get_object().value_unsafe(), key, list.others);
    if (!items)
        return list;
    // A hint for the reservation only: it also counts elements that the loop skips.
    list.records.reserve(qsizetype(items->size()));
    list.texts.reserve(qsizetype(items->size()));
    for (const simdjson::dom::element item : *items) {
        // Skipped before either list grows, so texts[i] stays the text of records[i].
        if (item.type() != simdjson::dom::element_type::OBJECT)
            continue;
        // Noted before the append below, so the size is the place this record is about to take:
        // with two records read, the third is noted as 2.
        if (longTextBytes && holdsTextLongerThan(item, *longTextBytes))
            list.withLongTexts.append(list.records.size());
        QByteArray itemText;
        list.records.append(json_dom::valueAndText(item, itemText).toMap());
        list.texts.append(std::move(itemText));
    }
    return list;
}

} // namespace corvanta
