#pragma once

#include "core/db/product_cache_edit.h"

#include <QStringList>

#include <functional>
#include <optional>

// A store's cached catalogue, one row per stored product, edited where the change lands. Each edit
// runs on the database thread inside the caller's transaction and gives the rows it changed.
// Products are matched by their text "id"; rows without one are kept as they are.
namespace corvanta {

class DbConnection;

namespace product_rows {

// Every stored product of the store, in stored order.
QList<StoredProduct> all(DbConnection &connection, const QString &storeId);
// Every stored product of the store, in stored order, handed to `take` in parts of `partSize` as
// they are read; the texts are read as stored, without a conversion. `take` gives back an empty
// part that the next texts are read into.
void readParts(DbConnection &connection, const QString &storeId, qsizetype partSize,
               const std::function<StoredTexts(StoredTexts)> &take);
// The first stored product with each of the ids that the store holds, in the order of the ids.
QList<StoredProduct> firstWithIds(DbConnection &connection, const QString &storeId,
                                  const QStringList &ids);
// Replaces every stored product of the store.
void replaceAll(DbConnection &connection, const QString &storeId,
                const QList<JsonObject> &products);

// Puts the product in place of the first one stored with its id, or after the last one. A product
// without a text id changes nothing.
QList<ProductRowChange> put(DbConnection &connection, const QString &storeId,
                            const JsonObject &product);
// Puts each product in place of the first one stored with its id, dropping the others with that
// id, or after the last one, in the order given; a product whose id came before takes the earlier
// one's place. Products without a text id change nothing. `texts`, when it holds one for each
// product, are their JSON texts as toJsonBytes writes them; an empty one is written here.
QList<ProductRowChange> putAll(DbConnection &connection, const QString &storeId,
                               const QList<JsonObject> &products,
                               const QList<QByteArray> &texts = {});
// Deletes every product with that id.
QList<ProductRowChange> remove(DbConnection &connection, const QString &storeId,
                               const QString &productId);
// Deletes the rows that have no text id.
QList<ProductRowChange> removeWithoutId(DbConnection &connection, const QString &storeId);
// Rewrites every product with that id.
QList<ProductRowChange> edit(DbConnection &connection, const QString &storeId,
                             const QString &productId,
                             const std::function<void(JsonObject &)> &change);

// The text id of a product, if it has one.
std::optional<QString> idOf(const JsonObject &product);

} // namespace product_rows
} // namespace corvanta
