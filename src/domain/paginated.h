#pragma once

#include "domain/json_reader.h"

#include <QList>

#include <functional>
#include <optional>

namespace corvanta {

// A page of records of one type, as every list endpoint sends it.
template <typename T>
struct Paginated
{
    QList<T> items;
    qint64 total = 0;
    qint64 totalPages = 0;
    std::optional<JsonObject> meta;

    // The page number and size are checked but not kept. A record's own failure passes out unchanged.
    static Paginated fromJson(const JsonObject &json,
                              const std::function<T(const JsonObject &)> &readItem)
    {
        Paginated page;
        const QList<JsonObject> data = JsonReader::objects(json, "data");
        page.items.reserve(data.size());
        for (const JsonObject &item : data)
            page.items.append(readItem(item));
        page.total = JsonReader::integer(json, "total", 0);
        JsonReader::integer(json, "page", 1);
        JsonReader::integer(json, "limit", 0);
        page.totalPages = JsonReader::integer(json, "totalPages", 0);
        page.meta = JsonReader::objOrNull(json, "meta");
        return page;
    }
};

} // namespace corvanta
