#include "core/offline/catalog_page_json.h"

#include "domain/json_list.h"
#include "domain/product_json.h"

#include <cmath>

namespace corvanta {

namespace {

// A whole number of the answer: a JSON number (a fraction cut off), else the fallback.
qint64 wholeNumber(const JsonValue &value, qint64 fallback)
{
    if (value.isInteger())
        return value.toInteger();
    if (value.isDouble() && std::isfinite(value.toDouble()))
        return qint64(value.toDouble());
    return fallback;
}

} // namespace

CatalogPage catalogPageFromJson(QByteArrayView text)
{
    CatalogPage page;
    if (text.isEmpty())
        return page;
    std::optional<JsonList<Product>> list = productListFromJsonText(text, "data");
    if (!list)
        return page;
    page.items = std::move(list->records);
    const JsonObject &answer = list->others;
    page.total = wholeNumber(answer.value(QLatin1String("total")), 0);
    page.totalPages = wholeNumber(answer.value(QLatin1String("totalPages")), 1);
    const JsonObject meta = answer.value(QLatin1String("meta")).toMap();
    page.meta.totalCount = wholeNumber(meta.value(QLatin1String("totalCount")), 0);
    page.meta.lowStockCount = wholeNumber(meta.value(QLatin1String("lowStockCount")), 0);
    page.meta.outOfStockCount = wholeNumber(meta.value(QLatin1String("outOfStockCount")), 0);
    return page;
}

DeltaPage deltaPageFromJson(QByteArrayView text)
{
    DeltaPage page;
    if (text.isEmpty())
        return page;
    std::optional<JsonList<JsonObject>> list = objectListFromJsonText(text, "changed");
    if (!list)
        return page;
    page.changed = std::move(list->records);
    const JsonObject &answer = list->others;
    for (const JsonValue &id : answer.value(QLatin1String("deletedIds")).toArray()) {
        if (id.isString())
            page.deletedIds.append(id.toString());
    }
    const JsonValue cursor = answer.value(QLatin1String("cursor"));
    const JsonValue updatedAt = cursor.toMap().value(QLatin1String("updatedAt"));
    const JsonValue id = cursor.toMap().value(QLatin1String("id"));
    if (updatedAt.isString() && id.isString())
        page.cursor = DeltaCursor{id.toString(), updatedAt.toString()};
    page.hasMore = answer.value(QLatin1String("hasMore")).isTrue();
    return page;
}

} // namespace corvanta
