#pragma once

#include "core/db/app_database.h"
#include "core/offline/catalog_query.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>

// The catalogue's two large answers, read from their JSON text without decoding it into the JSON
// model first. A text that is not JSON throws JsonSyntaxError.
namespace corvanta {

// A page of GET "/products". An empty text, or JSON that is no object, counts as an empty page.
// Elements of "data" that are not objects are skipped; a product that Product::fromJson refuses
// fails the page with its failure.
CatalogPage catalogPageFromJson(QByteArrayView text);

// One answer of the change feed, GET "/products/sync".
struct DeltaPage
{
    QList<JsonObject> changed;
    // The JSON text of each of `changed` as toJsonBytes writes it, read from the answer: what the
    // catalogue stores, without writing it again (empty for one to write).
    QList<QByteArray> changedTexts;
    QStringList deletedIds;
    std::optional<DeltaCursor> cursor;
    bool hasMore = false;
    // Texts of changed products cut to their length (counted in characters, nested texts
    // included), each as the fault to report; the products themselves are kept.
    QStringList shortened;
};

// Absent or null members count as empty lists, no cursor and no more pages; elements of "changed"
// that are not objects and of "deletedIds" that are not texts are skipped. Anything else that is
// not what the feed promises throws MalformedResponseException, so that the page is not taken for
// "no changes": an answer that is no JSON object (an empty one included), "changed" or
// "deletedIds" that is no list, "hasMore" that is no flag, a cursor that is not an object of the
// texts "updatedAt" and "id" within answer_limits::kProductTextLength, or a changed product whose
// "id" is beyond that length.
DeltaPage deltaPageFromJson(QByteArrayView text);

} // namespace corvanta
