#pragma once

#include "domain/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// In-memory edits of a store's cached product list (a JSON array of product objects). Products are
// matched by their "id" text; elements that are not objects are kept as they are.
namespace corvanta::product_list {

// The products of `seed` (objects with a text "id", in stored order), then each changed product
// in place of the stored one or at the end, without the deleted ids.
JsonArray mergeDelta(const std::optional<JsonArray> &seed, const QList<JsonObject> &changed,
                     const QStringList &deletedIds);

// Each edit gives whether it changed anything that must be written back.
bool upsert(JsonArray &list, const JsonObject &product);
bool remove(JsonArray &list, const QString &productId);
bool patchFields(JsonArray &list, const QHash<QString, JsonObject> &fieldsById);
bool patchStock(JsonArray &list, const QHash<QString, double> &changeById);

// A stock value as a number: a JSON number as it is, anything else read as decimal text, 0 when
// that fails.
double stockValue(const JsonValue &stock);

} // namespace corvanta::product_list
