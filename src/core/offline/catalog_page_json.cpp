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

// Characters, as a person counts them: a letter beyond the basic plane is one, not two UTF-16
// units.
qsizetype characterCount(QStringView text)
{
    qsizetype count = 0;
    for (qsizetype at = 0; at < text.size(); ++at, ++count) {
        if (text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate())
            ++at;
    }
    return count;
}

// The first `count` characters of the text.
QString firstCharacters(const QString &text, qsizetype count)
{
    qsizetype at = 0;
    for (qsizetype taken = 0; taken < count && at < text.size(); ++taken) {
        const bool pair =
            text[at].isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate();
        at += pair ? 2 : 1;
    }
    return text.left(at);
}

// A changed product with every text bound to its length: a product whose name, say, runs too long
// is still kept with its price and stock, its texts cut, so that the till never sells at a price
// the backend has changed. The cuts are noted for the log.
class ProductBounds
{
public:
    explicit ProductBounds(const JsonObject &product)
        : _id(product.value(QLatin1String("id")).toString())
    {}

    // The product bound; an id beyond its length fails the page, as a cut id would name another
    // product.
    JsonObject bound(const JsonObject &product)
    {
        if (characterCount(_id) > answer_limits::kProductTextLength) {
            throw MalformedResponseException(
                QStringLiteral("the change feed's product id holds %1 characters, more than %2")
                    .arg(characterCount(_id))
                    .arg(answer_limits::kProductTextLength));
        }
        JsonObject kept;
        for (auto member = product.constBegin(); member != product.constEnd(); ++member) {
            const QString key = member.key().toString();
            const qsizetype limit = key == QLatin1String("imageUrl")
                                        ? answer_limits::kProductImageUrlLength
                                        : answer_limits::kProductTextLength;
            if (keyFits(key))
                kept.insert(key, bound(member.value(), key, limit));
        }
        return kept;
    }

    const QStringList &notes() const { return _notes; }

private:
    bool keyFits(const QString &key)
    {
        const qsizetype length = characterCount(key);
        if (length <= answer_limits::kProductTextLength)
            return true;
        _notes.append(QStringLiteral("the change feed's product \"%1\" lost a member whose name "
                                     "holds %2 characters, more than %3")
                          .arg(_id)
                          .arg(length)
                          .arg(answer_limits::kProductTextLength));
        return false;
    }

    JsonValue bound(const JsonValue &value, const QString &path, qsizetype limit)
    {
        if (value.isString()) {
            const QString text = value.toString();
            const qsizetype length = characterCount(text);
            if (length <= limit)
                return value;
            _notes.append(QStringLiteral("the change feed's product \"%1\" was kept with its "
                                         "\"%2\" cut: it holds %3 characters, more than %4")
                              .arg(_id, path.left(answer_limits::kProductTextLength))
                              .arg(length)
                              .arg(limit));
            return firstCharacters(text, limit);
        }
        if (value.isMap()) {
            JsonObject kept;
            const JsonObject object = value.toMap();
            for (auto member = object.constBegin(); member != object.constEnd(); ++member) {
                const QString key = member.key().toString();
                if (keyFits(key)) {
                    kept.insert(key, bound(member.value(), path + u'.' + key,
                                           answer_limits::kProductTextLength));
                }
            }
            return kept;
        }
        if (value.isArray()) {
            JsonArray kept;
            const JsonArray items = value.toArray();
            for (qsizetype i = 0; i < items.size(); ++i) {
                kept.append(bound(items.at(i), path + u'[' + QString::number(i) + u']',
                                  answer_limits::kProductTextLength));
            }
            return kept;
        }
        return value;
    }

    QString _id;
    QStringList _notes;
};

QString cursorText(const JsonObject &cursor, const char *key)
{
    QString text = JsonReader::str(cursor, key);
    if (const qsizetype length = characterCount(text); length > answer_limits::kProductTextLength) {
        throw MalformedResponseException(
            QStringLiteral("the change feed's cursor \"%1\" holds %2 characters, more than %3")
                .arg(QLatin1String(key))
                .arg(length)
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
    for (const qsizetype at : std::as_const(list->withLongTexts)) {
        ProductBounds bounds(page.changed.at(at));
        JsonObject bound = bounds.bound(page.changed.at(at));
        if (bounds.notes().isEmpty())
            continue;
        page.shortened.append(bounds.notes());
        page.changed[at] = std::move(bound);
        // Written again from the bound product: the page's own text is no longer it.
        page.changedTexts[at].clear();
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
