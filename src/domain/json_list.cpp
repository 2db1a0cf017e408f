#include "domain/json_list.h"

#include "domain/json_dom.h"

namespace corvanta {

namespace {

bool holdsTextLongerThan(simdjson::dom::object object, size_t bytes)
{
    for (const auto field : object) {
        if (field.value.type() == simdjson::dom::element_type::STRING &&
            field.value.get_string().value_unsafe().size() > bytes) {
            return true;
        }
    }
    return false;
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
    list.records.reserve(qsizetype(items->size()));
    list.texts.reserve(qsizetype(items->size()));
    for (const simdjson::dom::element item : *items) {
        if (item.type() != simdjson::dom::element_type::OBJECT)
            continue;
        if (longTextBytes && holdsTextLongerThan(item.get_object().value_unsafe(), *longTextBytes))
            list.withLongTexts.append(list.records.size());
        QByteArray itemText;
        list.records.append(json_dom::valueAndText(item, itemText).toMap());
        list.texts.append(std::move(itemText));
    }
    return list;
}

} // namespace corvanta
