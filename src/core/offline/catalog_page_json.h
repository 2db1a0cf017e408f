#pragma once

#include "core/db/app_database.h"
#include "core/offline/catalog_query.h"

#include <QByteArrayView>
#include <QList>
#include <QStringList>

#include <optional>

// The catalogue's two large answers, read from their JSON text without decoding it into the JSON
// model first. An empty text, or JSON that is no object, counts as an empty answer; a text that
// is not JSON throws JsonSyntaxError.
namespace corvanta {

// A page of GET "/products". Elements of "data" that are not objects are skipped; a product that
// Product::fromJson refuses fails the page with its failure.
CatalogPage catalogPageFromJson(QByteArrayView text);

// One answer of the change feed, GET "/products/sync".
struct DeltaPage
{
    QList<JsonObject> changed;
    QStringList deletedIds;
    std::optional<DeltaCursor> cursor;
    bool hasMore = false;
};

DeltaPage deltaPageFromJson(QByteArrayView text);

} // namespace corvanta
