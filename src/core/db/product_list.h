#pragma once

#include "domain/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Edits of cached products (JSON objects matched by their "id" text).
namespace corvanta::product_list {

// The products of `seed` (objects with a text "id", in stored order), then each changed product
// in place of the stored one or at the end, without the deleted ids.
JsonArray mergeDelta(const std::optional<JsonArray> &seed, const QList<JsonObject> &changed,
                     const QStringList &deletedIds);

// Sets each of `fields` on the product.
void setFields(JsonObject &product, const JsonObject &fields);
// Adds `change` to the product's stock, never going below zero.
void addStock(JsonObject &product, double change);

// A stock value as a number: a JSON number as it is, anything else read as decimal text, 0 when
// that fails.
double stockValue(const JsonValue &stock);

} // namespace corvanta::product_list
