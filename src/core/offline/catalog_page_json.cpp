#include "core/offline/catalog_page_json.h"

#include "core/network/answer_limits.h"
#include "domain/json_list.h"
#include "domain/json_reader.h"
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

// The list under `key`; empty when it is absent or null, and a failure when it is anything else.
JsonArray listOrNone(const JsonObject &answer, const char *key)
{
    const JsonValue value = answer.value(QLatin1String(key));
    if (!value.isArray() && !value.isUndefined() && !value.isNull())
        JsonReader::wrongType(key, value, "List");
    return value.toArray();
}

// Why a changed product of the feed cannot be kept: a text of it beyond its length. None when it
// can.
std::optional<QString> overLongText(const JsonObject &product)
{
    for (auto member = product.constBegin(); member != product.constEnd(); ++member) {
        if (!member.value().isString())
            continue;
        const qsizetype length = member.value().toString().size();
        if (length <= answer_limits::kProductTextLength)
            continue;
        const QString key = member.key().toString();
        const qsizetype limit = key == QLatin1String("imageUrl")
                                    ? answer_limits::kProductImageUrlLength
                                    : answer_limits::kProductTextLength;
        if (length > limit) {
            const QString id = product.value(QLatin1String("id")).toString();
            return QStringLiteral("the change feed's product \"%1\" was left out: its \"%2\" holds "
                                  "%3 characters, more than %4")
                .arg(id.left(answer_limits::kProductTextLength),
                     key.left(answer_limits::kProductTextLength))
                .arg(length)
                .arg(limit);
        }
    }
    return std::nullopt;
}

QString cursorText(const JsonObject &cursor, const char *key)
{
    QString text = JsonReader::str(cursor, key);
    if (text.size() > answer_limits::kProductTextLength) {
        throw MalformedResponseException(
            QStringLiteral("the change feed's cursor \"%1\" holds %2 characters, more than %3")
                .arg(QLatin1String(key))
                .arg(text.size())
                .arg(answer_limits::kProductTextLength));
    }
    return text;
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
    std::optional<JsonList<JsonObject>> list;
    // A text holds no more characters than UTF-8 bytes: only the products with a text beyond the
    // shorter bound in bytes are measured.
    if (!text.isEmpty())
        list = objectListFromJsonText(text, "changed", size_t(answer_limits::kProductTextLength));
    if (!list)
        throw MalformedResponseException(QStringLiteral("the change feed answered no JSON object"));
    DeltaPage page;
    const JsonObject &answer = list->others;
    // "changed" is among the others only when it is no list.
    listOrNone(answer, "changed");
    page.changed = std::move(list->records);
    page.changedTexts = std::move(list->texts);
    qsizetype leftOut = 0;
    for (const qsizetype at : std::as_const(list->withLongTexts)) {
        std::optional<QString> refusal = overLongText(page.changed.at(at - leftOut));
        if (!refusal)
            continue;
        page.refused.append(*std::move(refusal));
        page.changed.removeAt(at - leftOut);
        page.changedTexts.removeAt(at - leftOut);
        ++leftOut;
    }
    for (const JsonValue &id : listOrNone(answer, "deletedIds")) {
        if (id.isString())
            page.deletedIds.append(id.toString());
    }
    if (const std::optional<JsonObject> cursor = JsonReader::objOrNull(answer, "cursor"))
        page.cursor = DeltaCursor{cursorText(*cursor, "id"), cursorText(*cursor, "updatedAt")};
    page.hasMore = JsonReader::flagOrNull(answer, "hasMore").value_or(false);
    return page;
}

} // namespace corvanta
